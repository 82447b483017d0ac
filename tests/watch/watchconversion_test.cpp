#include "core/conversionbackend.h"
#include "core/conversionlog.h"
#include "core/conversionqueue.h"
#include "core/destinationformatlist.h"
#include "tests/common/scratchfolder.h"
#include "watch/watchconversion.h"
#include "watch/watchintake.h"
#include "watch/watchlist.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
const QString kPdf = "-1=PDF Files(*.pdf)";
const QString kPictureDoc = "-13=Readonly Picture MS Word DOC Files(*.doc)";

// Stands in for the office: writes each destination and notes the call.
struct Calls
{
    QMutex mutex;
    QStringList conversions; // "source -> destination"
};

class WritingBackend : public ConversionBackend
{
public:
    explicit WritingBackend(Calls &calls)
        : m_calls(calls)
    {
    }
    QString StartOfficeSession() override { return QString(); }
    QString ConvertDocument(const QString &source, const QString &destination, int, const ConversionOptions &) override
    {
        {
            const QMutexLocker lock(&m_calls.mutex);
            m_calls.conversions << source + " -> " + destination;
        }
        QFile file(destination);
        return file.open(QIODevice::WriteOnly) && file.write("converted") > 0 ? QString() : "cannot write";
    }

private:
    Calls &m_calls;
};

class WatchConversionTest : public testing::Test
{
protected:
    WatchConversionTest()
    {
        m_formats.Build("16.0", {}, QString());
        m_intake.SetSettleTime(200ms);
        QDir().mkpath(In());
        QObject::connect(&m_list, &WatchList::StatusChanged,
                         [this](int, const QString &status) { m_statuses << status; });
    }
    QString In() const { return m_folder.Path() + "in"; }
    void AddWatch(const QString &destination, const QString &format, const QString &masks = "*.rtf")
    {
        m_list.AddWatchRow({true, In(), destination, masks, "Yes", format});
        m_list.StartWatches();
    }
    QStringList Conversions()
    {
        const QMutexLocker lock(&m_calls.mutex);
        return m_calls.conversions;
    }
    bool WaitForConversions(int count)
    {
        return QTest::qWaitFor([&] { return Conversions().size() >= count && m_conversion.NotStartedFiles().isEmpty(); },
                               20000);
    }

    ScratchFolder m_folder;
    ConversionLog m_log{m_folder.Path(), false};
    DestinationFormatList m_formats;
    Calls m_calls;
    ConversionQueue m_queue{m_log, [this] { return std::make_unique<WritingBackend>(m_calls); },
                            1};
    WatchList m_list{m_folder.Path() + "watcher.ini"};
    WatchIntake m_intake{m_list, m_log};
    WatchConversion m_conversion{m_list, m_intake, m_queue, m_formats, m_log,
                                 [](const QString &source, const QString &destination, int) {
                                     return ConversionRequest(ConversionSource{source}, destination, {-1, ".pdf"},
                                                              ConversionOptionsState{});
                                 }};
    QStringList m_statuses;
};
} // namespace

TEST_F(WatchConversionTest, EachFileIsOneRequestWithItsSubFolderKeptBelowTheDestination)
{
    const QString out = m_folder.Path() + "out";
    AddWatch(out, kPdf.toUpper()); // the format text is found without regard to case
    m_folder.Write("in/a.rtf", "x");
    ASSERT_TRUE(QDir().mkpath(In() + "/sub"));
    m_folder.Write("in/sub/b.rtf", "x");
    ASSERT_TRUE(WaitForConversions(2));
    QStringList conversions = Conversions();
    conversions.sort();
    EXPECT_EQ(conversions, QStringList({In() + "/a.rtf -> " + out + "/a.pdf", In() + "/sub/b.rtf -> " + out + "/sub/b.pdf"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_list.StatusOf(0) == WatchList::WatchStatus::Watching; }, 10000));
    EXPECT_TRUE(m_statuses.contains("converting " + In() + "/a.rtf"));
    EXPECT_TRUE(m_log.ErrorLines().isEmpty()) << m_log.ErrorLines().join('\n').toStdString();
}

TEST_F(WatchConversionTest, AWatchWithoutDestinationOrWithAnUnknownFormatConvertsNothing)
{
    struct Case
    {
        QString destination;
        QString format;
        QString error;
    };
    const Case cases[] = {
        {"", kPdf, "Error, destination file path is empty!"},
        {"Same File Path", "99=No Such Format(*.x)", "Destination file format -1 does not exist!"},
    };
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        while (m_list.Count() > 0)
            m_list.Remove({0});
        AddWatch(c.destination, c.format);
        m_folder.Write(QString("in/file%1.rtf").arg(file++), "x");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_log.ErrorLines().isEmpty(); }, 10000));
        EXPECT_TRUE(m_log.ErrorLines().back().endsWith(c.error)) << m_log.ErrorLines().back().toStdString();
        m_log.ClearErrorLines();
    }
    QTest::qWait(500);
    EXPECT_TRUE(Conversions().isEmpty());
}

TEST_F(WatchConversionTest, ADestinationThatFeedsTheWatchIsReportedOnceAtStart)
{
    struct Case
    {
        QString destination;
        QString format;
        QString masks;
        bool reported;
    };
    const Case cases[] = {
        {"Same File Path", kPictureDoc, "*.doc", true},       // its .doc outputs pass the filter
        {"Same File Path", kPdf, "*.doc", false},             // .pdf outputs do not
        {m_folder.Path() + "in/out", kPictureDoc, "*.doc", true}, // a folder inside the tree
        {m_folder.Path() + "out", kPictureDoc, "*.doc", false},   // outside it
        {m_folder.Path() + "in/old", kPictureDoc, FilterColumn("old", "*.doc"), false}, // excluded
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.destination + " " + c.format).toStdString());
        WatchList list(m_folder.Path() + "other.ini");
        WatchIntake intake(list, m_log);
        WatchConversion conversion(list, intake, m_queue, m_formats, m_log, {});
        const qsizetype before = m_log.Lines().size();
        list.AddWatchRow({true, In(), c.destination, c.masks, "Yes", c.format});
        list.StartWatches();
        list.StopAllWatches();
        list.StartWatches();
        const QStringList added = m_log.Lines().mid(before);
        EXPECT_EQ(added.size(), c.reported ? 2 : 0) << added.join('\n').toStdString(); // once per start
        if (c.reported)
            EXPECT_TRUE(added.front().contains("Warning") && added.front().contains(In()));
    }
}
