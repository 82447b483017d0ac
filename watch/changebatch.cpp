/*
 * Turns raw create, delete and move events into the changes a watch reports. DecodeChangeBatch
 * goes over the batch twice: first to find the cookies with both halves, then to pass the changes
 * in order to a BatchDecoder, which filters them, drops repeats and adds the folder. One decoder
 * lives for one batch, so repeats are only recognised within it.
 */
#include "watch/changebatch.h"

#include "files/asciicase.h"

#include <QHash>
#include <QSet>

QString FileOperationName(FileOperation operation)
{
    switch (operation) {
    case FileOperation::Added:
        return QStringLiteral("Added");
    case FileOperation::Removed:
        return QStringLiteral("Removed");
    case FileOperation::Renamed:
        return QStringLiteral("Renamed");
    }
    return QString();
}

bool PassesFileFilters(const QString &name, const QString &fileFilters)
{
    if (fileFilters.isEmpty() || fileFilters == QLatin1String("*.*"))
        return true;
    // The extension of the file itself: a dot in a sub-folder's name does not count.
    const QString fileName = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    // A plain text search: .doc is found in *.docx, so a.doc passes that filter, while a.docx does
    // not pass *.doc.
    return AsciiLower(fileFilters).contains(AsciiLower(fileName.mid(dot)));
}

namespace {
class BatchDecoder
{
public:
    BatchDecoder(const QString &folder, const QString &fileFilters)
        : m_folder(folder)
        , m_fileFilters(fileFilters)
    {
    }

    void Deliver(FileOperation operation, const QString &name, const QString &oldName)
    {
        // Operation and both names form the key, so adding a file and then removing it are two
        // changes, while a second addition of that name is dropped.
        const QString key = FileOperationName(operation) + '\n' + name + '\n' + oldName;
        if (m_delivered.contains(key) || !PassesFileFilters(name, m_fileFilters))
            return;
        m_delivered.insert(key);
        m_changes << FileChange{operation, m_folder + name, oldName.isEmpty() ? QString() : m_folder + oldName};
    }

    QList<FileChange> Changes() const { return m_changes; }

private:
    QString m_folder;
    QString m_fileFilters;
    QSet<QString> m_delivered;
    QList<FileChange> m_changes;
};
} // namespace

QList<FileChange> DecodeChangeBatch(const QList<RawChange> &changes, const QString &folder,
                                    const QString &fileFilters)
{
    // Which cookies have both halves in this batch: a MovedFrom waits for its
    // MovedTo, which the system reports right after it.
    QHash<quint32, QString> movedFrom;
    QSet<quint32> paired;
    for (const RawChange &change : changes) {
        // A pair needs the MovedFrom first; a MovedTo seen before it stays unpaired.
        if (change.kind == RawChange::MovedFrom)
            movedFrom.insert(change.cookie, change.name);
        else if (change.kind == RawChange::MovedTo && movedFrom.contains(change.cookie))
            paired.insert(change.cookie);
    }
    BatchDecoder decoder(folder, fileFilters);
    for (const RawChange &change : changes) {
        switch (change.kind) {
        case RawChange::Created:
            decoder.Deliver(FileOperation::Added, change.name, QString());
            break;
        case RawChange::Deleted:
            decoder.Deliver(FileOperation::Removed, change.name, QString());
            break;
        case RawChange::MovedFrom:
            if (!paired.contains(change.cookie))
                decoder.Deliver(FileOperation::Removed, change.name, QString());
            break;
        case RawChange::MovedTo:
            // The rename is reported at the place of its MovedTo and filtered by the new name:
            // with *.doc, a.tmp to a.doc passes and a.doc to a.tmp is left out.
            if (paired.contains(change.cookie))
                decoder.Deliver(FileOperation::Renamed, change.name, movedFrom.value(change.cookie));
            else
                decoder.Deliver(FileOperation::Added, change.name, QString());
            break;
        }
    }
    return decoder.Changes();
}
