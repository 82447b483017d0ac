/*
 * Drives ConversionLog against real files in a scratch folder and compares the bytes on disk, the
 * lines kept in memory and the signals sent. The fixture gives each log a clock that reads m_now,
 * so a test moves time by assigning that member, even after the log was made. The day log's name,
 * the time in front of a line and the age check in LoadDayLog are all tested through this clock.
 * Day logs that should look old are planted with WriteDayLog before LoadDayLog runs.
 */
#include "core/state/conversionlog.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
#include <thread>
#include <utility>
#include <vector>

namespace {
class ConversionLogTest : public testing::Test
{
protected:
    // A log over the temporary folder whose clock reads m_now.
    ConversionLog MakeLog(bool createLogFile = true)
    {
        // The lambda captures the fixture and not the time, so a later change of m_now reaches a
        // log already made. The log must therefore not outlive the test.
        return ConversionLog(m_folder.Path(), createLogFile, [this] { return m_now; });
    }

    // The age of a day log is judged by its modification time, so that is set last, after the
    // content is written. A failed ASSERT leaves this helper but not the test that called it.
    void WriteDayLog(const QString &name, const QByteArray &content, const QDateTime &lastWritten)
    {
        QFile file(m_folder.Write(name, content));
        // ReadWrite keeps the content just written, while WriteOnly alone would truncate it. Qt
        // sets file times only on an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(lastWritten, QFileDevice::FileModificationTime));
    }

    QStringList FilesInFolder() const { return QDir(m_folder.Path()).entryList(QDir::Files); }

    ScratchFolder m_folder;
    // Day 7 makes the day log "07.log", and the time gives the prefix "14:05:09" the tests expect.
    QDateTime m_now {QDate(2026, 3, 7), QTime(14, 5, 9)};
};

// One error goes to two files in two forms: with the time and three spaces in the day log, bare in
// error.log and in ErrorLines. A plain line gets no time at all.
TEST_F(ConversionLogTest, ErrorLineIsTimedInTheDayLogAndBareInErrorLog)
{
    ConversionLog log = MakeLog();
    log.AddLogLine(QStringLiteral("first line"));
    log.AddErrorLine(QStringLiteral("Error, Can't convert /in/a.doc! Error Reason is gone"));

    EXPECT_EQ(m_folder.Read("07.log"),
              "first line\r\n14:05:09   Error, Can't convert /in/a.doc! Error Reason is gone\r\n");
    EXPECT_EQ(m_folder.Read("error.log"), "Error, Can't convert /in/a.doc! Error Reason is gone\r\n");
    EXPECT_EQ(log.ErrorLines(), QStringList {"Error, Can't convert /in/a.doc! Error Reason is gone"});
    EXPECT_EQ(log.ErrorLinesText(), "Error, Can't convert /in/a.doc! Error Reason is gone\r\n");
}

TEST_F(ConversionLogTest, SuccessLineReachesTheDayLogAtOnce)
{
    ConversionLog log = MakeLog();
    m_now.setTime(QTime(9, 0, 3));
    log.AddSuccessLine(QStringLiteral("/in/ä b.doc"), QStringLiteral("/out/ä b.pdf"));
    // Single digits are padded, so 9:00:03 reads "09:00:03". Eight spaces follow here, against
    // three for an error. The paths are compared as UTF-8 bytes.
    EXPECT_EQ(m_folder.Read("07.log"), QStringLiteral("09:00:03        successfully convert /in/ä b.doc to /out/ä b.pdf\r\n").toUtf8());
    EXPECT_FALSE(m_folder.Exists("error.log"));
}

TEST_F(ConversionLogTest, LineBreaksInsideALineAreWrittenAsCrLf)
{
    ConversionLog log = MakeLog();
    // The input mixes both kinds of break: the lone line feed gains a carriage return, and the
    // existing pair must not gain a second one.
    log.AddLogLine(QStringLiteral("gs said:\nline two\r\nline three"));
    log.SaveLogFiles();
    EXPECT_EQ(m_folder.Read("07.log"), "gs said:\r\nline two\r\nline three\r\n");
}

// The file name holds only the day of the month, so "07.log" may come from another month or year.
// Such a file is deleted, or today's lines would be appended to it.
TEST_F(ConversionLogTest, LoadDayLogKeepsThisMonthsLogAndDeletesAnOlderOne)
{
    struct Case
    {
        const char *what;
        QDateTime lastWritten;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"earlier the same day", QDateTime(QDate(2026, 3, 7), QTime(8, 0)), true},
        {"a day log of the previous month", QDateTime(QDate(2026, 2, 7), QTime(8, 0)), false},
        {"the same month a year ago", QDateTime(QDate(2025, 3, 7), QTime(8, 0)), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The mixed line ends are deliberate: loading splits at both kinds, yet the later save
        // must leave these bytes alone.
        WriteDayLog("07.log", "old one\r\nold two\nold three\r\n", c.lastWritten);
        ConversionLog log = MakeLog();
        log.LoadDayLog();
        EXPECT_EQ(log.Lines(), c.loaded ? QStringList({"old one", "old two", "old three"}) : QStringList());
        EXPECT_EQ(m_folder.Exists("07.log"), c.loaded);

        log.AddLogLine(QStringLiteral("new"));
        log.SaveLogFiles();
        // Appended: the lines already there stay as they were written.
        EXPECT_EQ(m_folder.Read("07.log"), c.loaded ? "old one\r\nold two\nold three\r\nnew\r\n" : "new\r\n");
    }
}

// Yesterday's file is neither loaded nor deleted, although it is older than today's.
TEST_F(ConversionLogTest, LoadDayLogReadsOnlyTodaysFile)
{
    WriteDayLog("06.log", "yesterday\r\n", QDateTime(QDate(2026, 3, 6), QTime(20, 0)));
    ConversionLog log = MakeLog();
    log.LoadDayLog();
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_TRUE(m_folder.Exists("06.log"));
}

TEST_F(ConversionLogTest, EachLineGoesToTheDayLogOfItsOwnDate)
{
    // Two seconds pass between the lines, but they cross midnight: one log object has to switch
    // from 07.log to 08.log by itself.
    ConversionLog log = MakeLog();
    m_now = QDateTime(QDate(2026, 3, 7), QTime(23, 59, 59));
    log.AddLogLine(QStringLiteral("before midnight"));
    m_now = QDateTime(QDate(2026, 3, 8), QTime(0, 0, 1));
    log.AddErrorLine(QStringLiteral("after midnight"));

    EXPECT_EQ(m_folder.Read("07.log"), "before midnight\r\n");
    EXPECT_EQ(m_folder.Read("08.log"), "00:00:01   after midnight\r\n");
}

TEST_F(ConversionLogTest, WithCreateLogFileOffNothingIsWrittenButTheLinesAreKept)
{
    ConversionLog log = MakeLog(false);
    log.AddLogLine(QStringLiteral("a line"));
    log.AddErrorLine(QStringLiteral("an error"));
    log.SaveLogFiles();

    EXPECT_TRUE(FilesInFolder().isEmpty());
    EXPECT_EQ(log.Lines(), (QStringList {"a line", "14:05:09   an error"}));
    EXPECT_EQ(log.ErrorLines(), QStringList {"an error"});

    log.SetCreateLogFile(true);
    log.SaveLogFiles();
    // Switching files on makes the kept error reach error.log, but day lines added while it was
    // off are not made up for: there is no 07.log until the next line is added.
    EXPECT_EQ(FilesInFolder(), QStringList {"error.log"});
    log.AddLogLine(QStringLiteral("logged"));
    EXPECT_EQ(m_folder.Read("07.log"), "logged\r\n");
}

TEST_F(ConversionLogTest, ABatchWithoutErrorsLeavesTheErrorLogUntouched)
{
    m_folder.Write("error.log", "Error, from the last run\r\n");
    ConversionLog log = MakeLog();
    log.SaveLogFiles();
    EXPECT_EQ(m_folder.Read("error.log"), "Error, from the last run\r\n") << "no batch yet";
    // Even the start of a batch must not empty error.log; the errors of the last run stay readable
    // while no new one occurs.
    log.ClearErrorLines(); // a batch starts
    log.AddLogLine(QStringLiteral("all well"));
    log.SaveLogFiles();
    EXPECT_EQ(m_folder.Read("error.log"), "Error, from the last run\r\n");
    EXPECT_EQ(m_folder.Read("07.log"), "all well\r\n");
}

TEST_F(ConversionLogTest, TwoLogsWritingOneDayLogAtOnceKeepEveryLine)
{
    constexpr int kLines = 400;
    // Each thread has its own log object, so they share just the file and the clock, which both
    // only read. The 200 trailing characters make a torn or mixed line show up.
    auto writer = [this](const QString &name) {
        ConversionLog log = MakeLog();
        for (int i = 0; i < kLines; ++i)
            log.AddLogLine(QString("%1 line %2 %3").arg(name).arg(i).arg(QString(200, 'x')));
    };
    std::thread first(writer, QString("first"));
    std::thread second(writer, QString("second"));
    first.join();
    second.join();
    const QList<QByteArray> lines = m_folder.Read("07.log").split('\n');
    // 800 lines that each end in a line feed split into 801 pieces, the last of them empty; the
    // loop below leaves that one out.
    EXPECT_EQ(lines.size(), 2 * kLines + 1);
    for (const QByteArray &line : lines.mid(0, lines.size() - 1))
        EXPECT_TRUE(line.endsWith(QByteArray(200, 'x') + '\r')) << line.toStdString();
}

TEST_F(ConversionLogTest, AFailedWriteIsReportedAndTheOtherFileIsStillWritten)
{
    // A folder in the day log's place cannot be replaced by a file, even by root.
    ASSERT_TRUE(QDir(m_folder.Path()).mkdir("07.log"));
    ConversionLog log = MakeLog();
    QStringList failures;
    // Connected before the line is added, because the write and its failure signal both happen
    // inside AddErrorLine.
    QObject::connect(&log, &ConversionLog::SaveFailed, [&](const QString &message) { failures << message; });

    log.AddErrorLine(QStringLiteral("an error"));

    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().startsWith("Error, reason is ")) << failures.first().toStdString();
    EXPECT_TRUE(failures.first().contains("07.log")) << failures.first().toStdString();
    EXPECT_EQ(m_folder.Read("error.log"), "an error\r\n");
}

// The signal carries the line as the day log would show it, time included, and is sent with files
// switched off too. A success counts as Info.
TEST_F(ConversionLogTest, EveryAddedLineIsSignalledWithItsKind)
{
    ConversionLog log = MakeLog(false);
    std::vector<std::pair<QString, ConversionLog::LineKind>> added;
    QObject::connect(&log, &ConversionLog::LineAdded,
                     [&](const QString &line, ConversionLog::LineKind kind) { added.emplace_back(line, kind); });

    log.AddLogLine(QStringLiteral("plain"));
    log.AddErrorLine(QStringLiteral("broken"));
    log.AddSuccessLine(QStringLiteral("/a"), QStringLiteral("/b"));

    const std::vector<std::pair<QString, ConversionLog::LineKind>> expected = {
        {"plain", ConversionLog::LineKind::Info},
        {"14:05:09   broken", ConversionLog::LineKind::Error},
        {"14:05:09        successfully convert /a to /b", ConversionLog::LineKind::Info},
    };
    EXPECT_EQ(added, expected);
}

TEST_F(ConversionLogTest, DayLogIsNamedByTheTwoDigitDayOfTheMonth)
{
    const ConversionLog log = MakeLog();
    for (const int day : {1, 9, 10, 31}) {
        m_now.setDate(QDate(2026, 1, day));
        // The path is worked out from the clock at each call, so even a const log follows the
        // date: day 1 gives "01.log", day 31 "31.log".
        EXPECT_EQ(log.DayLogPath(), m_folder.Path() + QString::asprintf("%02d.log", day));
    }
    m_now.setTime(QTime(0, 7, 5));
    EXPECT_EQ(log.TimeText(), "00:07:05");
    m_now.setTime(QTime(23, 30, 0));
    EXPECT_EQ(log.TimeText(), "23:30:00");
}
} // namespace
