#include "core/batch/conversionqueue.h"
#include "core/interfaces/conversionbackend.h"
#include "core/metrics/conversionmetrics.h"
#include "core/state/conversionlog.h"
#include "tests/common/metricstext.h"
#include "tests/common/scratchfolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSemaphore>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {
// What every fake converter of one test shares: the calls in the order
// they came, and a gate that holds chosen sources until the test opens it.
struct FakeOffice
{
    QString sessionError;
    int failingStarts = 0; // the first starts that fail with "office gone"
    bool writeOutput = true;
    QString claimedName; // the file it says it wrote, in place of the destination
    QString heldSource; // a source containing this waits for the gate
    QSemaphore gate;
    // A source containing "pass" ends in a pass of its own thread, as a
    // Ghostscript pass does, which waits for this gate while the office
    // takes the next file; "passbad" fails there.
    QSemaphore passGate;
    std::function<void(const QString &source)> duringConversion;

    QMutex mutex;
    QStringList calls;
    QSet<const void *> startedOffices;
    ConversionOptions lastOptions;
    int lastFormat = 0;
};

// Stands in for the office and Ghostscript: writes the destination, or fails
// for sources whose name contains "bad".
class FakeBackend : public ConversionBackend
{
public:
    explicit FakeBackend(FakeOffice &office)
        : m_office(office)
    {
    }
    QString StartOfficeSession() override
    {
        const QMutexLocker lock(&m_office.mutex);
        if (m_office.failingStarts > 0) {
            --m_office.failingStarts;
            return "office gone";
        }
        if (m_office.sessionError.isEmpty())
            m_office.startedOffices.insert(this);
        return m_office.sessionError;
    }
    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const ConversionOptions &options) override
    {
        {
            const QMutexLocker lock(&m_office.mutex);
            m_office.calls << source;
            m_office.lastOptions = options;
            m_office.lastFormat = formatNumber;
        }
        if (!m_office.heldSource.isEmpty() && source.contains(m_office.heldSource))
            m_office.gate.tryAcquire(1, 30000);
        if (m_office.duringConversion)
            m_office.duringConversion(source);
        if (source.contains("bad"))
            return "broken document";
        // What it claims to have written; without writeOutput the claim is false.
        m_written = {m_office.claimedName.isEmpty() ? destination
                                                    : QFileInfo(destination).path() + '/' + m_office.claimedName};
        if (!m_office.writeOutput)
            return QString();
        QFile file(destination);
        if (!file.open(QIODevice::WriteOnly))
            return "cannot write " + destination;
        file.write("converted");
        return QString();
    }

    QStringList WrittenFiles() const override { return m_written; }

    std::shared_future<ConversionEnd> StartConversion(const QString &source, const QString &destination,
                                                      int formatNumber, const ConversionOptions &options) override
    {
        if (!source.contains("pass"))
            return ConversionBackend::StartConversion(source, destination, formatNumber, options);
        {
            const QMutexLocker lock(&m_office.mutex);
            m_office.calls << source;
        }
        return std::async(std::launch::async, [this, source, destination]() -> ConversionEnd {
                   m_office.passGate.tryAcquire(1, 30000);
                   if (source.contains("passbad"))
                       return {"Ghostscript broke", {}};
                   QFile file(destination);
                   if (!file.open(QIODevice::WriteOnly) || file.write("passed") < 0)
                       return {"cannot write " + destination, {}};
                   return {QString(), {destination}};
               })
            .share();
    }

private:
    FakeOffice &m_office;
    QStringList m_written;
};

struct BatchResult
{
    int errorCount = -1;
    QStringList errorLines;
    QStringList lines;
};

class QueueTest : public testing::Test
{
protected:
    QueueTest()
        : log(folder.Path() + "logs", true)
    {
        QDir().mkpath(folder.Path() + "logs");
    }

    std::unique_ptr<ConversionQueue> MakeQueue(int workers, std::chrono::seconds sourceWaitBound = std::chrono::seconds(120))
    {
        auto queue = std::make_unique<ConversionQueue>(
            log,
            [this] { return std::make_unique<FakeBackend>(office); },
            workers, &metrics);
        queue->SetSourceWaitBound(sourceWaitBound);
        return queue;
    }

    ConversionRequest FolderRequest(const QString &relativeFolder, const QString &masks, const QString &destination,
                                    ConversionFormat format = {-1, ".pdf"}, bool deleteSource = false,
                                    bool subFolders = false, const QString &excludeWords = {}) const
    {
        const ConversionSource source{folder.Path() + relativeFolder, true, masks, subFolders, excludeWords};
        GhostscriptOutput ghostscript;
        if (format.number == -1)
            ghostscript.deviceArguments = QStringList{"-sDEVICE=pdfwrite"};
        return ConversionRequest(source, destination, format, {{}, ghostscript}, deleteSource);
    }

    // Runs the event loop until the batch is done; the bound only keeps a
    // broken queue from hanging the test run.
    static BatchResult WaitFor(QueuedBatch *batch)
    {
        BatchResult result;
        QEventLoop loop;
        QObject::connect(batch, &QueuedBatch::LineWritten, &loop, [&](const QString &line) { result.lines << line; });
        QObject::connect(batch, &QueuedBatch::Done, &loop,
                         [&](int errorCount, const QStringList &errorLines) {
                             result.errorCount = errorCount;
                             result.errorLines = errorLines;
                             loop.quit();
                         });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return result;
    }

    BatchResult Convert(const ConversionRequest &request, int workers = 1,
                        std::chrono::seconds sourceWaitBound = std::chrono::seconds(120))
    {
        const auto queue = MakeQueue(workers, sourceWaitBound);
        return WaitFor(queue->Submit(request));
    }

    MetricsText Scrape() const { return MetricsText::Parse(QString::fromStdString(metrics.ExpositionText())); }

    ScratchFolder folder;
    ConversionLog log;
    FakeOffice office;
    ConversionMetrics metrics;
};

QString SuccessText(const QString &source, const QString &destination)
{
    return "        successfully convert " + source + " to " + destination;
}
} // namespace

TEST_F(QueueTest, FolderEntryConvertsEveryMatchIntoTheSameTree)
{
    folder.Write("in/a.doc", "a");
    folder.Write("in/sub/b.DOC", "b");
    folder.Write("in/c.txt", "c");
    folder.Write("in/~$a.doc", "lock");
    const BatchResult result =
        Convert(FolderRequest("in/", "*.doc", "[With Same File Tree]" + folder.Path() + "out", {-1, ".pdf"}, false, true));
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_TRUE(folder.Exists("out/a.pdf"));
    EXPECT_TRUE(folder.Exists("out/sub/b.pdf"));
    EXPECT_EQ(office.calls.size(), 2);
    EXPECT_EQ(office.lastFormat, -1);
    EXPECT_EQ(office.lastOptions.ghostscript.deviceArguments, QStringList{"-sDEVICE=pdfwrite"});
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines().first().contains(SuccessText(folder.Path() + "in/a.doc", folder.Path() + "out/a.pdf")));
    EXPECT_EQ(result.lines, log.Lines());
}

TEST_F(QueueTest, FailuresAreCountedAndNeverDeleteTheirSource)
{
    folder.Write("in/good.doc", "g");
    folder.Write("in/bad1.doc", "b");
    folder.Write("in/bad2.doc", "b");
    folder.Write("in/bad3.doc", "b");
    const BatchResult result = Convert(FolderRequest("in/", "*.doc", folder.Path() + "out", {6, ".rtf"}, true));
    EXPECT_EQ(result.errorCount, 3);
    EXPECT_EQ(log.ErrorLines(), result.errorLines);
    ASSERT_EQ(result.errorLines.size(), 3);
    EXPECT_EQ(result.errorLines.first(),
              "Error, Can't convert " + folder.Path() + "in/bad1.doc! Error Reason is broken document");
    EXPECT_TRUE(folder.Exists("out/good.rtf"));
    EXPECT_FALSE(folder.Exists("in/good.doc"));
    EXPECT_TRUE(folder.Exists("in/bad1.doc"));
    EXPECT_TRUE(folder.Exists("in/bad3.doc"));
}

TEST_F(QueueTest, SourceIsDeletedOnlyWhenTheOutputWasWritten)
{
    folder.Write("in/a.rtf", "a");
    Convert(FolderRequest("in/", "a.rtf", folder.Path() + "out", {-1, ".pdf"}, true));
    EXPECT_TRUE(folder.Exists("out/a.pdf"));
    EXPECT_FALSE(folder.Exists("in/a.rtf"));

    office.writeOutput = false; // reports success but writes nothing
    folder.Write("in/b.rtf", "b");
    const BatchResult result = Convert(FolderRequest("in/", "b.rtf", folder.Path() + "out", {-1, ".pdf"}, true));
    EXPECT_TRUE(folder.Exists("in/b.rtf"));
    ASSERT_EQ(result.errorLines.size(), 1);
    EXPECT_TRUE(result.errorLines.first().contains("was not deleted"));
}

// An EPS of several pages is written as page files: an older file of the
// plain name never passes for this run's output.
TEST_F(QueueTest, AnOlderFileOfTheDestinationsNameNeverPassesForThisRunsOutput)
{
    folder.Write("out/c.eps", "earlier run");
    folder.Write("in/c.rtf", "c");
    office.writeOutput = false;
    office.claimedName = "c-01.eps";
    const BatchResult result = Convert(FolderRequest("in/", "c.rtf", folder.Path() + "out", {-16, ".eps"}, true));
    EXPECT_TRUE(folder.Exists("in/c.rtf"));
    ASSERT_EQ(result.errorLines.size(), 1);
    EXPECT_TRUE(result.errorLines.first().contains(folder.Path() + "out/c-01.eps was not written"))
        << result.errorLines.first().toStdString();
}

TEST_F(QueueTest, EmptyFolderEntryGivesOneLineWithFolderAndMask)
{
    QDir().mkpath(folder.Path() + "empty");
    const BatchResult result = Convert(FolderRequest("empty/", "*.doc", ""));
    EXPECT_EQ(result.errorLines,
              QStringList{"Error, Can't convert " + folder.Path() + "empty/*.doc! Error Reason is \"Can't find files\""});
    EXPECT_TRUE(office.calls.isEmpty());
}

TEST_F(QueueTest, AnOfficeThatCannotStartEndsTheBatchWithOneLine)
{
    office.sessionError = "office gone";
    folder.Write("x.doc", "x");
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        const BatchResult result = Convert(FolderRequest("", "*.doc", "Same File Path"), workers);
        EXPECT_EQ(result.errorLines, QStringList{"office gone"});
        EXPECT_TRUE(office.calls.isEmpty());
    }
}

// Eight workers, three files held until all three are in flight: three
// offices start, and a batch of one file after it starts none.
TEST_F(QueueTest, ABatchStartsNoMoreOfficesThanItHasFiles)
{
    for (const char *name : {"in/1.doc", "in/2.doc", "in/3.doc", "one/4.doc"})
        folder.Write(name, "x");
    office.heldSource = "in/";
    const auto queue = MakeQueue(8);
    int started = 0;
    QObject::connect(queue.get(), &ConversionQueue::FileStarted, [&] {
        if (++started == 3)
            office.gate.release(3);
    });
    BatchResult result = WaitFor(queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out")));
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(result.lines.size(), 3);
    EXPECT_EQ(office.startedOffices.size(), 3);
    result = WaitFor(queue->Submit(FolderRequest("one/", "*.doc", folder.Path() + "out")));
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(office.startedOffices.size(), 3);
    for (const char *name : {"out/1.pdf", "out/2.pdf", "out/3.pdf", "out/4.pdf"})
        EXPECT_EQ(folder.Read(name), "converted") << name;
}

// The file taken by a worker whose office did not start goes to another
// worker: every file converts and the failed start leaves no line.
TEST_F(QueueTest, AFileWhoseOfficeCannotStartIsConvertedByAnother)
{
    for (const char *name : {"in/1.doc", "in/2.doc", "in/3.doc"})
        folder.Write(name, "x");
    office.failingStarts = 1;
    const BatchResult result = Convert(FolderRequest("in/", "*.doc", folder.Path() + "out"), 2);
    EXPECT_EQ(result.errorCount, 0) << result.errorLines.join('\n').toStdString();
    ASSERT_EQ(result.lines.size(), 3);
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(result.lines.at(index).contains(QString("in/%1.doc to ").arg(index + 1)));
    EXPECT_EQ(office.calls.size(), 3);
}

TEST_F(QueueTest, ExcludeWordsAndSpecifiedFileDestination)
{
    folder.Write("in/old report.doc", "o");
    folder.Write("in/Copy of x.doc", "c");
    folder.Write("in/keep.doc", "k");
    Convert(FolderRequest("in/", "*.doc", folder.Path() + "out/final.pdf", {-1, ".pdf"}, false, false, "old;copy"));
    EXPECT_EQ(office.calls, QStringList{folder.Path() + "in/keep.doc"});
    EXPECT_TRUE(folder.Exists("out/final.pdf"));
}

TEST_F(QueueTest, SingleFileRequestAndAFolderInOneBatch)
{
    folder.Write("one/a.doc", "a");
    folder.Write("two/b.doc", "b");
    folder.Write("two/c.doc", "c");
    const auto queue = MakeQueue(1);
    const ConversionRequest file(ConversionSource{folder.Path() + "one/a.doc"}, folder.Path() + "out",
                                 {12, ".docx"});
    const BatchResult result =
        WaitFor(queue->Submit(ConversionBatch{file, FolderRequest("two/", "*.doc", folder.Path() + "out", {12, ".docx"})}));
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(office.calls,
              (QStringList{folder.Path() + "one/a.doc", folder.Path() + "two/b.doc", folder.Path() + "two/c.doc"}));
    EXPECT_TRUE(folder.Exists("out/a.docx"));
}

// Two entrances submit at once: the second batch waits for the first, each
// keeps its own lines in source order, and neither clears the other's files.
TEST_F(QueueTest, TwoRequestsAtOnceBothComplete)
{
    for (const char *name : {"a1.doc", "a2.doc", "a3.doc"})
        folder.Write(QString("a/") + name, "a");
    for (const char *name : {"b1.doc", "b2.doc"})
        folder.Write(QString("b/") + name, "b");
    const auto queue = MakeQueue(2);
    QStringList order;
    QMap<QString, QStringList> linesOf;
    QueuedBatch *first = queue->Submit(FolderRequest("a/", "*.doc", folder.Path() + "outa"));
    QueuedBatch *second = queue->Submit(FolderRequest("b/", "*.doc", folder.Path() + "outb"));
    for (const auto &entry : {std::pair{first, QString("first")}, std::pair{second, QString("second")}}) {
        QueuedBatch *batch = entry.first;
        const QString name = entry.second;
        QObject::connect(batch, &QueuedBatch::Started, [&order, name] { order << name; });
        QObject::connect(batch, &QueuedBatch::LineWritten, [&linesOf, name](const QString &line) { linesOf[name] << line; });
    }
    EXPECT_EQ(WaitFor(second).errorCount, 0);
    EXPECT_EQ(order, (QStringList{"first", "second"}));
    ASSERT_EQ(linesOf["first"].size(), 3);
    ASSERT_EQ(linesOf["second"].size(), 2);
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(linesOf["first"].at(index).contains(QString("a/a%1.doc to ").arg(index + 1)));
    for (int index = 0; index < 2; ++index)
        EXPECT_TRUE(linesOf["second"].at(index).contains(QString("b/b%1.doc to ").arg(index + 1)));
    EXPECT_TRUE(folder.Exists("outa/a3.pdf"));
    EXPECT_TRUE(folder.Exists("outb/b2.pdf"));
}

// The first file is held while the other worker converts the rest: the log
// still reads in source order.
TEST_F(QueueTest, LinesFollowSourceOrderWhenFilesFinishOutOfOrder)
{
    for (const char *name : {"1.doc", "2.doc", "3.doc", "4.doc"})
        folder.Write(QString("in/") + name, "x");
    office.heldSource = "1.doc";
    const auto queue = MakeQueue(2);
    int filesDone = 0;
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out"));
    QObject::connect(batch, &QueuedBatch::FileStarted, [&](const ConversionProgress &p) {
        // Every other file has been taken: the held one may end now.
        if (p.number == 4)
            office.gate.release();
    });
    QObject::connect(batch, &QueuedBatch::FileDone, [&] { ++filesDone; });
    const BatchResult result = WaitFor(batch);
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(filesDone, 4);
    ASSERT_EQ(result.lines.size(), 4);
    for (int index = 0; index < 4; ++index)
        EXPECT_TRUE(result.lines.at(index).contains(QString("in/%1.doc to ").arg(index + 1))) << result.lines.at(index).toStdString();
}

// A file's own end is told at once, while its log line still waits for
// the files ahead of it in source order.
TEST_F(QueueTest, AFileIsFinishedAtOnceAndDoneInSourceOrder)
{
    for (const char *name : {"1.doc", "2.doc", "3.doc", "4.doc"})
        folder.Write(QString("in/") + name, "x");
    office.heldSource = "1.doc";
    const auto queue = MakeQueue(2);
    QList<int> finished;
    QList<int> done;
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out"));
    QObject::connect(batch, &QueuedBatch::FileFinished, [&](const ConversionProgress &p, const QString &error) {
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        finished << p.number;
        // The held file ends only once every file behind it has been told.
        if (finished.size() == 3)
            office.gate.release();
    });
    QObject::connect(batch, &QueuedBatch::FileDone, [&](const ConversionProgress &p) { done << p.number; });
    const BatchResult result = WaitFor(batch);
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(finished, (QList<int>{2, 3, 4, 1}));
    EXPECT_EQ(done, (QList<int>{1, 2, 3, 4}));
}

// A stop while two files are in flight: both end and are logged, no other
// file starts, and no output is left half-written.
TEST_F(QueueTest, StopWithTwoWorkersEndsTheFilesInFlight)
{
    for (int index = 1; index <= 6; ++index)
        folder.Write(QString("in/%1.doc").arg(index), "x");
    office.heldSource = ".doc";
    const auto queue = MakeQueue(2);
    QStringList started;
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out"));
    QObject::connect(batch, &QueuedBatch::FileStarted, [&](const ConversionProgress &p) {
        started << p.source;
        if (started.size() == 2) {
            batch->RequestStop();
            office.gate.release(2);
        }
    });
    const BatchResult result = WaitFor(batch);
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(office.calls.size(), 2);
    EXPECT_EQ(result.errorLines, QStringList{"Error, the conversion was stopped: 4 files were not converted"});
    ASSERT_EQ(result.lines.size(), 3);
    EXPECT_TRUE(result.lines.at(0).contains("in/1.doc to "));
    EXPECT_TRUE(result.lines.at(1).contains("in/2.doc to "));
    EXPECT_EQ(folder.Read("out/1.pdf"), "converted");
    EXPECT_EQ(folder.Read("out/2.pdf"), "converted");
    EXPECT_FALSE(folder.Exists("out/3.pdf"));
    EXPECT_EQ(log.Lines(), result.lines);
}

// A stop ends only the running batch: the one waiting runs afterwards.
TEST_F(QueueTest, StopLeavesTheWaitingBatch)
{
    folder.Write("a/1.doc", "x");
    folder.Write("a/2.doc", "x");
    folder.Write("b/1.doc", "x");
    office.heldSource = "a/1.doc";
    const auto queue = MakeQueue(1);
    QueuedBatch *first = queue->Submit(FolderRequest("a/", "*.doc", folder.Path() + "outa"));
    QObject::connect(first, &QueuedBatch::FileStarted, [&](const ConversionProgress &p) {
        if (p.source.endsWith("a/1.doc")) {
            first->RequestStop();
            office.gate.release();
        }
    });
    QueuedBatch *second = queue->Submit(FolderRequest("b/", "*.doc", folder.Path() + "outb"));
    EXPECT_EQ(WaitFor(second).lines.size(), 1);
    EXPECT_TRUE(folder.Exists("outa/1.pdf"));
    EXPECT_FALSE(folder.Exists("outa/2.pdf"));
    EXPECT_TRUE(folder.Exists("outb/1.pdf"));
}

// Files left inside a listed folder count as files; requests never reached
// count as files or as folders.
TEST_F(QueueTest, AStoppedBatchCountsTheFilesItLeft)
{
    for (const char *name : {"in/a.doc", "in/b.doc", "in/c.doc", "in/d.doc"})
        folder.Write(name, "x");
    const auto queue = MakeQueue(1);
    QueuedBatch *batch = nullptr;
    office.duringConversion = [&batch](const QString &source) {
        if (source.endsWith("b.doc"))
            batch->RequestStop();
    };
    const ConversionRequest single(ConversionSource{folder.Path() + "in/a.doc"}, folder.Path() + "single",
                                   {-1, ".pdf"});
    batch = queue->Submit(ConversionBatch{FolderRequest("in/", "*.doc", "Same File Path"), single,
                                          FolderRequest("in/", "*.doc", folder.Path() + "again")});
    BatchResult result = WaitFor(batch);
    EXPECT_EQ(office.calls.size(), 2);
    EXPECT_EQ(result.errorLines,
              QStringList{"Error, the conversion was stopped: 3 files and the files of 1 folders were not converted"});

    office.duringConversion = [&batch](const QString &source) {
        if (source.endsWith("d.doc"))
            batch->RequestStop();
    };
    batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "last"));
    result = WaitFor(batch);
    EXPECT_TRUE(result.errorLines.isEmpty()) << "a stop after the last file leaves nothing undone";
}

// A stop never reaches into the file in flight: it is converted and its
// source deleted as asked, and only the files after it count as left.
TEST_F(QueueTest, AStopFinishesTheFileInFlight)
{
    folder.Write("in/a.doc", "x");
    folder.Write("in/b.doc", "x");
    office.heldSource = "a.doc";
    const auto queue = MakeQueue(1);
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out", {-1, ".pdf"}, true));
    QObject::connect(batch, &QueuedBatch::FileStarted, [&] {
        batch->RequestStop();
        office.gate.release();
    });
    const BatchResult result = WaitFor(batch);
    EXPECT_EQ(result.errorLines, QStringList{"Error, the conversion was stopped: 1 files were not converted"});
    EXPECT_EQ(folder.Read("out/a.pdf"), "converted");
    EXPECT_FALSE(folder.Exists("in/a.doc"));
    EXPECT_FALSE(folder.Exists("out/b.pdf"));
    EXPECT_TRUE(folder.Exists("in/b.doc"));
}

// While a batch is held no new file starts, the file in flight finishes and
// its line is written; Resume goes on with the rest.
TEST_F(QueueTest, AHeldBatchStartsNoFileUntilItResumes)
{
    for (const char *name : {"in/1.doc", "in/2.doc", "in/3.doc"})
        folder.Write(name, "x");
    office.heldSource = "1.doc";
    const auto queue = MakeQueue(1);
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out"));
    QStringList started;
    QObject::connect(batch, &QueuedBatch::FileStarted, [&](const ConversionProgress &p) {
        started << QFileInfo(p.source).fileName();
        if (started.size() == 1) {
            batch->Hold();
            office.gate.release();
        }
    });
    // Once the held file's line is there, the batch stands: nothing else
    // starts while the event loop runs on, until it resumes.
    QObject::connect(batch, &QueuedBatch::FileDone, [&](const ConversionProgress &p) {
        if (!p.source.endsWith("1.doc"))
            return;
        QEventLoop standing;
        QTimer::singleShot(500, &standing, &QEventLoop::quit);
        standing.exec();
        EXPECT_EQ(started, QStringList{"1.doc"});
        EXPECT_EQ(office.calls.size(), 1);
        batch->Resume();
    });
    const BatchResult result = WaitFor(batch);
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(started, (QStringList{"1.doc", "2.doc", "3.doc"}));
    EXPECT_TRUE(folder.Exists("out/3.pdf"));
}

// The first file's Ghostscript pass fails while the office converts the
// files after it: its line still comes first, and of the sources asked to go
// only its own stays.
TEST_F(QueueTest, AFailedPassBehindTheOfficeIsReportedInOrderAndKeepsItsSource)
{
    for (const char *name : {"in/1-passbad.doc", "in/2.doc", "in/3.doc"})
        folder.Write(name, "x");
    office.duringConversion = [this](const QString &source) {
        if (source.endsWith("2.doc"))
            office.passGate.release();
    };
    const BatchResult result = Convert(FolderRequest("in/", "*.doc", folder.Path() + "out", {-1, ".pdf"}, true));
    ASSERT_EQ(result.lines.size(), 3);
    EXPECT_TRUE(result.lines.at(0).contains("Error, Can't convert " + folder.Path() + "in/1-passbad.doc!"))
        << result.lines.at(0).toStdString();
    EXPECT_TRUE(result.lines.at(0).endsWith("Ghostscript broke"));
    EXPECT_TRUE(result.lines.at(1).contains("in/2.doc to "));
    EXPECT_TRUE(result.lines.at(2).contains("in/3.doc to "));
    EXPECT_TRUE(folder.Exists("in/1-passbad.doc"));
    EXPECT_FALSE(folder.Exists("out/1-passbad.pdf"));
    EXPECT_FALSE(folder.Exists("in/2.doc"));
    EXPECT_FALSE(folder.Exists("in/3.doc"));
}

// A stop while the office converts the second file and the first file's
// pass still runs: the pass ends its file, which is logged and its source
// deleted after it; the file after them is left.
TEST_F(QueueTest, AStopWithAPassInFlightFinishesIt)
{
    for (const char *name : {"in/1-pass.doc", "in/2.doc", "in/3.doc"})
        folder.Write(name, "x");
    const auto queue = MakeQueue(1);
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out", {-1, ".pdf"}, true));
    office.duringConversion = [&](const QString &source) {
        if (source.endsWith("2.doc")) {
            batch->RequestStop();
            office.passGate.release();
        }
    };
    const BatchResult result = WaitFor(batch);
    EXPECT_EQ(result.errorLines, QStringList{"Error, the conversion was stopped: 1 files were not converted"});
    ASSERT_EQ(result.lines.size(), 3);
    EXPECT_TRUE(result.lines.at(0).contains("in/1-pass.doc to "));
    EXPECT_TRUE(result.lines.at(1).contains("in/2.doc to "));
    EXPECT_EQ(folder.Read("out/1-pass.pdf"), "passed");
    EXPECT_FALSE(folder.Exists("in/1-pass.doc"));
    EXPECT_TRUE(folder.Exists("in/3.doc"));
    EXPECT_FALSE(folder.Exists("out/3.pdf"));
}

TEST_F(QueueTest, ALaterSourceNeverOverwritesAnOutputOfTheSameBatch)
{
    folder.Write("in/report.rtf", "first");
    folder.Write("in/report.txt", "second");
    folder.Write("in/other.txt", "third");
    for (const int workers : {1, 2}) {
        SCOPED_TRACE(workers);
        const BatchResult result =
            Convert(FolderRequest("in/", "*.rtf;*.txt", folder.Path() + QString("out%1").arg(workers)), workers);
        EXPECT_EQ(result.errorLines,
                  QStringList{"Error, Can't convert " + folder.Path() + "in/report.txt! Error Reason is " +
                              folder.Path() + QString("out%1").arg(workers) + "/report.pdf was already written from " +
                              folder.Path() + "in/report.rtf in this conversion"});
        EXPECT_EQ(folder.Read(QString("out%1/report.pdf").arg(workers)), "converted");
    }
    EXPECT_FALSE(office.calls.contains(folder.Path() + "in/report.txt"));

    // The next batch may write the name again: it is one batch's outputs that are kept.
    EXPECT_EQ(Convert(FolderRequest("in/", "report.txt", folder.Path() + "out1", {-1, ".pdf"}, true)).errorCount, 0);
    EXPECT_FALSE(folder.Exists("in/report.txt"));
}

TEST_F(QueueTest, ASourceOpenForWritingWaitsForItsWriterWithinTheBound)
{
    const QString source = folder.Write("in/growing.doc", "part one");
    {
        QFile writer(source);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        const BatchResult result = Convert(FolderRequest("in/", "growing.doc", folder.Path() + "out"), 1,
                                           std::chrono::seconds(1));
        EXPECT_EQ(result.errorLines, QStringList{"Error, Can't convert " + source + "! Error Reason is " + source +
                                                 " is still open for writing by another program"});
        EXPECT_TRUE(office.calls.isEmpty());
        ASSERT_EQ(result.lines.size(), 2);
        EXPECT_TRUE(result.lines.first().contains("Waiting up to 1 seconds for another program to finish writing " +
                                                  source));
    }

    auto writer = std::make_unique<QFile>(source);
    ASSERT_TRUE(writer->open(QIODevice::Append));
    std::thread closer([&writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer->write(" and two");
        writer->close();
    });
    const BatchResult result = Convert(FolderRequest("in/", "growing.doc", folder.Path() + "out"), 1,
                                       std::chrono::seconds(60));
    closer.join();
    EXPECT_EQ(result.errorCount, 0);
    EXPECT_EQ(office.calls, QStringList{source});
}

TEST_F(QueueTest, ASourceThatChangedDuringItsConversionIsKept)
{
    const QString source = folder.Write("in/live.doc", "as read");
    office.duringConversion = [](const QString &path) {
        QFile file(path);
        if (file.open(QIODevice::Append))
            file.write(" and more written meanwhile");
    };
    const BatchResult result = Convert(FolderRequest("in/", "live.doc", folder.Path() + "out", {-1, ".pdf"}, true));
    EXPECT_EQ(result.errorLines, QStringList{"Error, Can't convert " + source + "! Error Reason is " + source +
                                             " changed during its conversion, so it was not deleted"});
    EXPECT_TRUE(folder.Exists("in/live.doc"));
}

TEST_F(QueueTest, MetricsCountEachFileWithItsResultAndTheStepsStillWaiting)
{
    folder.Write("in/a-held.doc", "a");
    folder.Write("in/b-bad.doc", "b");
    folder.Write("in/c.doc", "c");
    folder.Write("in/d-pass.doc", "d");
    office.heldSource = "held";
    const auto queue = MakeQueue(1);
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out", {6, ".rtf"}));
    QueuedBatch *behind = queue->Submit(FolderRequest("in/", "c.doc", folder.Path() + "second", {6, ".rtf"}));
    EXPECT_EQ(Scrape().Value("qarvo_queue_depth"), 2);
    // While the first file converts, the other three of its folder and the
    // folder of the batch behind it wait.
    QObject::connect(batch, &QueuedBatch::FileStarted, batch, [this](const ConversionProgress &progress) {
        if (progress.source.contains("held")) {
            EXPECT_EQ(Scrape().Value("qarvo_queue_depth"), 4);
            office.gate.release();
        }
        office.passGate.release();
    });
    WaitFor(batch);
    WaitFor(behind);
    const MetricsText text = Scrape();
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "6"}, {"result", "ok"}}), 4);
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "6"}, {"result", "error"}}), 1);
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_count", {{"format", "6"}}), 5);
    EXPECT_EQ(text.Value("qarvo_queue_depth"), 0);
}

// The progress of a batch counts files, not list entries: a folder's files
// count from its listing on, which comes before the first of them converts.
TEST_F(QueueTest, ProgressCountsTheFilesDoneOfTheFilesFound)
{
    folder.Write("one/a.doc", "a");
    for (const char *name : {"two/b.doc", "two/c.doc", "two/bad.doc"})
        folder.Write(name, "x");
    folder.Write("three/z.doc", "z");
    const auto queue = MakeQueue(1);
    const auto single = [this](const char *path) {
        return ConversionRequest(ConversionSource{folder.Path() + path}, folder.Path() + "out", {12, ".docx"});
    };
    QueuedBatch *batch = queue->Submit(ConversionBatch{
        single("one/a.doc"), FolderRequest("two/", "*.doc", folder.Path() + "out", {12, ".docx"}), single("three/z.doc")});
    QStringList started;
    QList<int> done;
    int lastFound = 0;
    QObject::connect(batch, &QueuedBatch::ProgressChanged, [&](const BatchProgress &progress) {
        lastFound = progress.filesFound;
        if (done.isEmpty() || progress.filesDone != done.constLast())
            done << progress.filesDone;
    });
    QObject::connect(batch, &QueuedBatch::FileStarted, [&](const ConversionProgress &file) {
        const BatchProgress &progress = batch->Progress();
        EXPECT_EQ(progress.current.source, file.source);
        started << QString("%1 of %2").arg(QFileInfo(file.source).fileName()).arg(progress.filesFound);
    });
    const BatchResult result = WaitFor(batch);
    EXPECT_EQ(result.errorCount, 1);
    // Before the folder is listed its files are unknown and the two single
    // files are counted; the folder's files are converted in name order.
    EXPECT_EQ(started, (QStringList{"a.doc of 2", "b.doc of 5", "bad.doc of 5", "c.doc of 5", "z.doc of 5"}));
    // Each line written, a failed file's too, is one file more done.
    EXPECT_EQ(done, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(lastFound, 5);
}

TEST_F(QueueTest, AFolderEntryIsCountedWholeBeforeItsFirstFile)
{
    for (int i = 1; i <= 6; ++i)
        folder.Write(QString("in/f%1.doc").arg(i), "x");
    const auto queue = MakeQueue(2);
    QueuedBatch *batch = queue->Submit(FolderRequest("in/", "*.doc", folder.Path() + "out"));
    QList<int> foundAtStart;
    QObject::connect(batch, &QueuedBatch::FileStarted, [&] { foundAtStart << batch->Progress().filesFound; });
    WaitFor(batch);
    EXPECT_EQ(foundAtStart, QList<int>(6, 6));
}
