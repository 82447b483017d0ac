// Property: whatever set.ini holds, every bound read from it is one the
// program can run with (timeouts, offices and grace at least 1, the settle
// time at least 0), and the file that reading writes back reads back as the
// same values.
// Input: the bytes of set.ini.
#include "app/settings.h"
#include "tests/fuzz/fuzzinput.h"

#include <QFile>

namespace {
QString Values(const Settings &settings)
{
    return QStringList{settings.Language(),
                       QString::number(settings.AutoRunAtStartup()),
                       QString::number(settings.AutoStartWatchWhenRun()),
                       QString::number(settings.MinimizedTrayIcon()),
                       QString::number(settings.DeleteSourceAfterConversion()),
                       QString::number(settings.CreateLogFile()),
                       settings.ManualDestinationFileFormat(),
                       QString::number(settings.TextFileDelimitedFormat()),
                       QString::number(settings.AddToRightPopupMenu()),
                       QString::number(settings.AutoCheckUpdateInformation()),
                       QString::number(settings.ProgramTimeoutSeconds()),
                       QString::number(settings.OfficeTimeoutSeconds()),
                       QString::number(settings.WatchSettleMilliseconds()),
                       QString::number(settings.OfficeProcesses()),
                       QString::number(settings.AutomationGraceSeconds())}
        .join(u'|');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = WriteScratchFile(QStringLiteral("set.ini"),
                                          QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    Settings first(path);
    first.LoadSettings();
    const QString values = Values(first);
    FUZZ_REQUIRE(first.ProgramTimeoutSeconds() >= 1 && first.OfficeTimeoutSeconds() >= 1, values);
    FUZZ_REQUIRE(first.WatchSettleMilliseconds() >= 0, values);
    FUZZ_REQUIRE(first.OfficeProcesses() >= 1 && first.AutomationGraceSeconds() >= 1, values);
    first.Flush();
    Settings second(path);
    second.LoadSettings();
    FUZZ_REQUIRE(Values(second) == values, values + "\nread back: " + Values(second));
    return 0;
}
