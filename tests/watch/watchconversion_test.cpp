/*
 * Drives the whole route from a file's arrival in a watched folder to its converted output, with a
 * backend that only copies bytes. The watch list and intake find the files, the conversion turns
 * them into requests, and the queue hands these to its backends, which note their calls in one
 * shared record. That record is used by the backends and the test alike, hence its mutex and
 * atomics. Tests wait by running the event loop until the record, the log or a status shows the
 * expected state.
 */
#include "core/batch/conversionqueue.h"
#include "core/interfaces/conversionbackend.h"
#include "core/state/conversionlog.h"
#include "core/state/destinationformatlist.h"
#include "tests/common/scratchfolder.h"
#include "watch/watchconversion.h"
#include "watch/watchintake.h"
#include "watch/watchlist.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
const QString kPdf = "-1=PDF Files(*.pdf)";
const QString kPictureDoc = "-13=Readonly Picture MS Word DOC Files(*.doc)";

// Stands in for the office: copies each source's bytes into its destination
// and notes the call; a source whose name begins with "long" takes until it
// is let go.
struct Calls
{
    // Guards the list of conversions only; the two atomics are used without it.
    QMutex mutex;
    QStringList conversions; // "source -> destination"
    std::atomic<bool> longMayEnd{true};
    std::atomic<int> longStarted{0};
};

// Holds a mere reference to the shared record, which therefore has to outlive each backend the
// queue creates.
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
        if (QFileInfo(source).fileName().startsWith("long")) {
            ++m_calls.longStarted;
            // Checks every 10 ms and gives up after 20 seconds, so a test that fails before
            // letting the file go does not block the queue for good.
            for (QDeadlineTimer bound(20000); !m_calls.longMayEnd && !bound.hasExpired();)
                QThread::msleep(10);
        }
        {
            // Noted after the wait, so a held file is absent from the list, and before the copy,
            // so an entry does not yet mean that the output exists. The inner scope frees the lock
            // before the file work starts.
            const QMutexLocker lock(&m_calls.mutex);
            m_calls.conversions << source + " -> " + destination;
        }
        QFile in(source);
        QFile out(destination);
        // An empty source fails too, because writing no bytes returns 0; test files therefore need
        // some content.
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) <= 0)
            return "cannot write";
        m_written = {destination};
        return QString();
    }
    QStringList WrittenFiles() const override { return m_written; }

private:
    Calls &m_calls;
    QStringList m_written;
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
        // The columns are enabled, source folder, destination, filter, sub-folders and format
        // text.
        m_list.AddWatchRow({true, In(), destination, masks, "Yes", format});
        m_list.StartWatches();
    }
    QStringList Conversions()
    {
        const QMutexLocker lock(&m_calls.mutex);
        return m_calls.conversions;
    }
    // The count covers all conversions since the fixture was built. It is not enough by itself,
    // since a call is noted before its output is written, so the pending count has to be back at
    // zero as well.
    bool WaitForConversions(int count)
    {
        return QTest::qWaitFor([&] { return Conversions().size() >= count && m_conversion.PendingCount() == 0; },
                               20000);
    }

    // The order of these members matters: later ones are built with references to earlier ones,
    // and they are destroyed in reverse.
    ScratchFolder m_folder;
    ConversionLog m_log{m_folder.Path(), false};
    DestinationFormatList m_formats;
    Calls m_calls;
    // Three offices, as a machine with cores to spare has.
    ConversionQueue m_queue{m_log, [this] { return std::make_unique<WritingBackend>(m_calls); },
                            3};
    WatchList m_list{m_folder.Path() + "watcher.ini"};
    WatchIntake m_intake{m_list, m_log, m_folder.Path() + "watchpending.txt"};
    // Read when a request is built, not when the fixture is, so a test can still switch it on in
    // its body.
    bool m_deleteSource = false;
    WatchConversion m_conversion{m_list, m_intake, m_queue, m_formats, m_log,
                                 [this](const QString &source, const QString &destination, int) {
                                     return ConversionRequest(ConversionSource{source}, destination, {-1, ".pdf"}, {},
                                                              m_deleteSource);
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
    // With several offices the two files may finish in either order.
    QStringList conversions = Conversions();
    conversions.sort();
    EXPECT_EQ(conversions, QStringList({In() + "/a.rtf -> " + out + "/a.pdf", In() + "/sub/b.rtf -> " + out + "/sub/b.pdf"}));
    // Waited for rather than checked at once, as the status need not change at the very moment the
    // last request ends.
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
    // The second message names -1 and not the 99 that stands in the format text, so the text's own
    // number is not what gets reported.
    const Case cases[] = {
        {"", kPdf, "Error, destination file path is empty!"},
        {"Same File Path", "99=No Such Format(*.x)", "Destination file format -1 does not exist!"},
    };
    // Gives each case a new name, file0.rtf and then file1.rtf. The earlier file is still in the
    // folder, and writing it again would be an overwrite, not an arrival.
    int file = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        // The watch of the case before would otherwise take the new file as well and add an error
        // line of its own.
        while (m_list.Count() > 0)
            m_list.Remove({0});
        AddWatch(c.destination, c.format);
        m_folder.Write(QString("in/file%1.rtf").arg(file++), "x");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_log.ErrorLines().isEmpty(); }, 10000));
        EXPECT_TRUE(m_log.ErrorLines().back().endsWith(c.error)) << m_log.ErrorLines().back().toStdString();
        // Without this the next case's wait would end at once on the old line.
        m_log.ClearErrorLines();
    }
    QTest::qWait(500);
    EXPECT_TRUE(Conversions().isEmpty());
}

TEST_F(WatchConversionTest, AWatchWhoseDestinationFeedsItIsNotStarted)
{
    struct Case
    {
        QString destination;
        QString format;
        QString masks;
        QString subFolders;
        bool refused;
    };
    // A watch is refused when its outputs would land where it looks and pass its own filter. That
    // takes both conditions: the same folder with .pdf outputs and a *.doc filter is fine, and so
    // is a sub-folder when sub-folders are not watched.
    const Case cases[] = {
        {"Same File Path", kPictureDoc, "*.doc", "No", true},       // its .doc outputs pass the filter
        {"Same File Path", kPdf, "*.doc", "No", false},             // .pdf outputs do not
        {m_folder.Path() + "in/out", kPdf, "*.*", "Yes", true},      // a folder inside the tree
        {m_folder.Path() + "in/out", kPdf, "*.*", "No", false},      // a folder the watch does not see
        {m_folder.Path() + "out", kPictureDoc, "*.doc", "Yes", false}, // outside the tree
        {m_folder.Path() + "in/old", kPictureDoc, FilterColumn("old", "*.doc"), "Yes", false}, // excluded
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.destination + " " + c.format + " " + c.subFolders).toStdString());
        // Each case gets its own list, intake and conversion, so no watch carries over. The last
        // argument, which builds requests, can stay empty because no file is written here and no
        // request is made.
        WatchList list(m_folder.Path() + "other.ini");
        WatchIntake intake(list, m_log);
        WatchConversion conversion(list, intake, m_queue, m_formats, m_log, {});
        // The log is shared by all cases, so it is emptied for the count of exactly one line
        // below.
        m_log.ClearErrorLines();
        list.AddWatchRow({true, In(), c.destination, c.masks, c.subFolders, c.format});
        list.StartWatches();
        EXPECT_EQ(list.IsRunning(0), !c.refused);
        if (!c.refused) {
            EXPECT_TRUE(m_log.ErrorLines().isEmpty());
            continue;
        }
        ASSERT_EQ(m_log.ErrorLines().size(), 1);
        const QString error = m_log.ErrorLines().front();
        EXPECT_TRUE(error.contains(In()) && error.contains("inside the folder it watches")) << error.toStdString();
    }
}

TEST_F(WatchConversionTest, WithDeleteSourceAnEarlierOutputIsNeverOverwritten)
{
    // A writer that closes its file between pieces: each piece arrives as a
    // new file of the same name once the one before was converted and deleted.
    m_deleteSource = true;
    const QString out = m_folder.Path() + "out";
    QDir().mkpath(out);
    AddWatch(out, kPdf);
    const QStringList pieces = {"first", "second", "third"};
    for (int index = 0; index < pieces.size(); ++index) {
        m_folder.Write("in/notes.rtf", pieces[index].toUtf8());
        // The record of calls keeps growing, so piece 0 waits for one conversion, piece 1 for two
        // and piece 2 for three.
        ASSERT_TRUE(WaitForConversions(index + 1));
        // The source must be gone before the next piece is written, or that piece would overwrite
        // it and not count as an arrival.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(In() + "/notes.rtf"); }, 10000));
    }
    // The first piece finds notes.pdf free, the second finds it taken and gets "(2)", and the
    // third finds both taken and gets "(3)".
    EXPECT_EQ(m_folder.Read("out/notes.pdf"), "first");
    EXPECT_EQ(m_folder.Read("out/notes (2).pdf"), "second");
    EXPECT_EQ(m_folder.Read("out/notes (3).pdf"), "third");
    const QStringList lines = m_log.Lines().filter("successfully convert");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].endsWith(out + "/notes (2).pdf, as " + out + "/notes.pdf exists already"))
        << lines[1].toStdString();
    EXPECT_TRUE(m_log.ErrorLines().isEmpty()) << m_log.ErrorLines().join('\n').toStdString();
}

TEST_F(WatchConversionTest, WithoutDeleteSourceTheOutputIsReplaced)
{
    const QString out = m_folder.Path() + "out";
    AddWatch(out, kPdf);
    m_folder.Write("in/notes.rtf", "first");
    ASSERT_TRUE(WaitForConversions(1));
    ASSERT_TRUE(QFile::remove(In() + "/notes.rtf")); // an overwrite is no arrival; a new file is
    m_folder.Write("in/notes.rtf", "second version");
    ASSERT_TRUE(WaitForConversions(2));
    EXPECT_EQ(m_folder.Read("out/notes.pdf"), "second version");
    EXPECT_FALSE(QFile::exists(out + "/notes (2).pdf"));
}

TEST_F(WatchConversionTest, ALongFileHoldsUpNoOtherWhileOfficesAreFree)
{
    const QString out = m_folder.Path() + "out";
    AddWatch(out, kPdf);
    // Set before the file is written, so its backend cannot slip through before the hold is in
    // place.
    m_calls.longMayEnd = false;
    m_folder.Write("in/long.rtf", "long");
    // The long file has to be under way before the small ones exist; this also fixes it as the
    // first arrival for the log order checked at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_list.StatusOf(0) == WatchList::WatchStatus::Converting; }, 10000));
    for (const QString name : {"s1", "s2", "s3"})
        m_folder.Write("in/" + name + ".rtf", name.toUtf8());
    // The small files are written while the long one is still in its office.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Conversions().size() == 3; }, 10000)) << Conversions().join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(out + "/long.pdf"));
    m_calls.longMayEnd = true;
    ASSERT_TRUE(WaitForConversions(4));
    // The log keeps the order the files came in.
    QStringList sources;
    // Takes the text before the first " to " and then its last word, which is the source path, so
    // ".../in/s1.rtf" yields "s1.rtf". A space in the path would break this.
    for (const QString &line : m_log.Lines().filter("successfully convert"))
        sources << QFileInfo(line.section(" to ", 0, 0).section(' ', -1)).fileName();
    EXPECT_EQ(sources, QStringList({"long.rtf", "s1.rtf", "s2.rtf", "s3.rtf"}));
}

TEST_F(WatchConversionTest, AStopFinishesTheFilesInFlightAndKeepsTheOthersForTheNextStart)
{
    const QString out = m_folder.Path() + "out";
    AddWatch(out, kPdf);
    m_calls.longMayEnd = false;
    for (const QString name : {"long1", "long2", "long3"})
        m_folder.Write("in/" + name + ".rtf", name.toUtf8());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_calls.longStarted == 3; }, 10000)); // each office has one
    m_folder.Write("in/waiting.rtf", "waiting");
    // Three files held in the offices plus the one that waits make four.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_conversion.PendingCount() == 4; }, 10000));
    // Both stops come while all three offices are still held. Letting the long files go first
    // would free an office for waiting.rtf, which has to stay unconverted.
    m_list.StopAllWatches();
    m_conversion.Stop();
    m_calls.longMayEnd = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_queue.IsBusy(); }, 20000));
    EXPECT_EQ(m_log.Lines().filter("successfully convert").size(), 3);
    EXPECT_EQ(m_folder.Read("out/long2.pdf"), "long2");
    EXPECT_FALSE(QFile::exists(out + "/waiting.pdf"));
    // Finished files have left the journal, and the one not converted stays as a pair of watched
    // folder and file. On disk the pair is one line, split by a tab.
    EXPECT_EQ(m_intake.JournalEntries(), QList<PendingWatchFile>({{In(), In() + "/waiting.rtf"}}));
    EXPECT_EQ(m_folder.Read("watchpending.txt"), (In() + "\t" + In() + "/waiting.rtf\n").toUtf8());
}
