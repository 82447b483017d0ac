#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One watch as "watcher.ini" keeps it: six lines.
struct WatchRecord
{
    bool enabled = true;
    QString sourcePath;
    QString destination;       // a destination choice, as the dialogs store it
    QString filter;            // file masks, or "<-" exclude words "->" file masks
    QString subFolder;         // "Yes" or "No"
    QString destinationFormat; // the display text of a destination format
    bool operator==(const WatchRecord &other) const = default;
};

// The exclude words of a filter column: the text after the first "<-" up to
// the first "->" after it, only when both are there.
QString FilterExcludeWords(const QString &filter);
// The file masks: the text after the first "->", or the whole column.
QString FilterFileMasks(const QString &filter);
// "<-" words "->" masks when there are words, else the masks.
QString FilterColumn(const QString &excludeWords, const QString &fileMasks);

// Reads the lines of every layout the file has had: a header
// "record count2=N" (any letter case) or "record count=N" followed by N
// entries, or no header and four lines an entry; entries shorter than six
// lines get empty lines at their end. Reading stops silently at the first
// thing that does not fit (a header number that is no number, fewer lines
// than the header promises), keeping the entries read so far.
QList<WatchRecord> ParseWatcherIni(const QStringList &lines);
// The current layout: "record count2=N", then six lines an entry.
QStringList FormatWatcherIni(const QList<WatchRecord> &records);

// The file: UTF-8 lines ending in CR LF. A missing or unreadable file reads
// as no entries; Save answers whether the file could be written.
QList<WatchRecord> LoadWatcherIni(const QString &path);
bool SaveWatcherIni(const QString &path, const QList<WatchRecord> &records);
