#pragma once

#include <QList>
#include <QString>

// A file a watch reported that has not had its log line yet.
struct PendingWatchFile
{
    QString watchedFolder; // the watch's source path
    QString path;
    bool operator==(const PendingWatchFile &other) const = default;
};

// The files watches reported and the program has not yet written a line
// for, kept in a file in the data folder so that a run that ends in any way
// (a stop, a crash, SIGKILL, a power cut) leaves them to the next start: an
// entry is written before its file is queued and removed after its line. One
// "folder" TAB "file" a line, UTF-8, rewritten and synced at every change;
// no entries removes the file. A file converted twice after a crash is the
// price of never losing one. An empty file path keeps the entries in memory
// only.
class WatchJournal
{
public:
    // What an earlier run left is read at the first use.
    explicit WatchJournal(QString filePath);

    // What an earlier run left and no start has taken up yet; taking it
    // leaves the entries in the journal until their lines are written.
    QList<PendingWatchFile> TakeLeftOver();
    void Add(const PendingWatchFile &file);
    // Removes one entry of the file, if there is one.
    void Remove(const QString &path);
    const QList<PendingWatchFile> &Entries();

private:
    void Load();
    void Write() const;

    QString m_filePath;
    bool m_loaded = false;
    QList<PendingWatchFile> m_entries;
    QList<PendingWatchFile> m_leftOver;
};
