// Property: whatever layout watcher.ini has, the watches read from it are
// written back as a file that reads back as exactly the same watches, and no
// more watches are read than the file has lines.
// Input: the bytes of watcher.ini.
#include "tests/fuzz/fuzzinput.h"
#include "watch/watcherini.h"

namespace {
QString Describe(const QList<WatchRecord> &records)
{
    QStringList lines;
    for (const WatchRecord &record : records) {
        lines << QStringList{QString::number(record.enabled), record.sourcePath, record.destination,
                             record.filter, record.subFolder, record.destinationFormat}
                     .join(u'|');
    }
    return lines.join(u'\n');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = WriteScratchFile(QStringLiteral("watcher.ini"), bytes);
    const QList<WatchRecord> records = LoadWatcherIni(path);
    FUZZ_REQUIRE(records.size() <= bytes.count('\n') + 1, Describe(records));
    FUZZ_REQUIRE(SaveWatcherIni(path, records), path);
    const QList<WatchRecord> again = LoadWatcherIni(path);
    FUZZ_REQUIRE(again == records, Describe(records) + "\nread back:\n" + Describe(again));
    return 0;
}
