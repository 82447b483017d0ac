/*
 * Turns the lines of a watch list file into WatchRecord values and back, and splits or joins the
 * filter column that holds exclude words and file masks in one string. Loading decodes the file,
 * cuts it into lines and passes them to the parser; saving writes the formatter's lines through a
 * QSaveFile. A line gets its meaning from its position alone, so the parser and the formatter must
 * keep the same field order.
 */
#include "watch/watcherini.h"

#include "files/asciicase.h"
#include "support/files/filelib.h"

#include <QSaveFile>

namespace {
const QString kExcludeStart = QStringLiteral("<-");
const QString kExcludeEnd = QStringLiteral("->");
constexpr int kLinesPerRecord = 6;
constexpr int kOldestLinesPerRecord = 4;

// The entry count of the header; -1 when it is no number, -2 when the file
// has the oldest layout, without a header.
int HeaderCount(const QString &firstLine)
{
    static const QLatin1String kHeaders[] = {QLatin1String("record count2="), QLatin1String("record count=")};
    const QString lower = AsciiLower(firstLine);
    for (const QLatin1String header : kHeaders) {
        if (lower.startsWith(header)) {
            bool ok = false;
            const int count = firstLine.mid(header.size()).trimmed().toInt(&ok);
            // A negative number counts as unreadable: "record count2=-2" gives -1 and is not
            // mistaken for the -2 that means no header.
            return ok && count >= 0 ? count : -1;
        }
    }
    return -2;
}
} // namespace

QString FilterExcludeWords(const QString &filter)
{
    const qsizetype start = filter.indexOf(kExcludeStart);
    if (start < 0)
        return QString();
    // In "<-tmp bak->*.doc" the search starts at 2 and finds the end mark at 9, so seven
    // characters, "tmp bak", are returned.
    const qsizetype end = filter.indexOf(kExcludeEnd, start + kExcludeStart.size());
    if (end < 0)
        return QString();
    return filter.mid(start + kExcludeStart.size(), end - start - kExcludeStart.size());
}

QString FilterFileMasks(const QString &filter)
{
    const qsizetype end = filter.indexOf(kExcludeEnd);
    return end < 0 ? filter : filter.mid(end + kExcludeEnd.size());
}

QString FilterColumn(const QString &excludeWords, const QString &fileMasks)
{
    return excludeWords.isEmpty() ? fileMasks : kExcludeStart + excludeWords + kExcludeEnd + fileMasks;
}

QList<WatchRecord> ParseWatcherIni(const QStringList &fileLines)
{
    QList<WatchRecord> records;
    if (fileLines.isEmpty())
        return records;
    QStringList lines = fileLines;
    int count = HeaderCount(lines.front());
    if (count == -1)
        return records;
    if (count == -2) {
        // Eight lines without a header make two entries. The empty line put in front takes the
        // header's place, so entries start at index 1 in both layouts.
        count = int(lines.size()) / kOldestLinesPerRecord;
        lines.prepend(QString());
    }
    // The division below needs a count above zero.
    if (count == 0)
        return records;
    // Entries shorter than six lines are padded; extra lines at the end of the
    // file belong to no entry.
    const int stride = qMin(int(lines.size() - 1) / count, kLinesPerRecord);
    for (int i = 0; i < count && stride > 0; ++i) {
        const int start = 1 + i * stride;
        if (start + stride > lines.size())
            break;
        QStringList entry = lines.mid(start, stride);
        while (entry.size() < kLinesPerRecord)
            entry << QString();
        records << WatchRecord{entry[0] == u'1', entry[1], entry[2], entry[3], entry[4], entry[5]};
    }
    return records;
}

QStringList FormatWatcherIni(const QList<WatchRecord> &records)
{
    QStringList lines{QStringLiteral("record count2=%1").arg(records.size())};
    for (const WatchRecord &record : records) {
        lines << (record.enabled ? QStringLiteral("1") : QStringLiteral("0")) << record.sourcePath
              << record.destination << record.filter << record.subFolder << record.destinationFormat;
    }
    return lines;
}

QList<WatchRecord> LoadWatcherIni(const QString &path)
{
    const Result<TextFileContent> content = ReadTextFile(path);
    if (!content.Ok())
        return {};
    QString text = QString::fromUtf8(content.value.bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Only one empty piece is dropped, because the last field of an entry may be empty too. With
    // two entries, 11 lines instead of 12 would give a stride of 5 and shift the second entry.
    QStringList lines = text.split(u'\n');
    // The last line ends in a line break like the others.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return ParseWatcherIni(lines);
}

bool SaveWatcherIni(const QString &path, const QList<WatchRecord> &records)
{
    // The old file stays in place until commit() succeeds, and commit() also fails when an earlier
    // write did.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString &line : FormatWatcherIni(records))
        file.write(line.toUtf8() + "\r\n");
    return file.commit();
}
