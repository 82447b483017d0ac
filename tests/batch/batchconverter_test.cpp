/*
 * Runs the batch converter on files in a scratch folder with a fake backend in place of the real
 * conversion programs. Each test writes its sources, starts ConvertFolder with one request or
 * fills the list and calls RunBatch, then compares the returned error text, the log, the backend's
 * recorded calls and the files left on disk. The fixture's members are shared by the runs within a
 * test, so recorded calls add up across them.
 */
#include "batchconverter.h"
#include "conversionbackend.h"
#include "conversionlog.h"
#include "destinationformatlist.h"
#include "manuallist.h"
#include "scratchfolder.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Stands in for the office and Ghostscript: writes the destination, or fails
// for sources whose name contains "bad".
class FakeBackend : public ConversionBackend
{
public:
    // Empty means the session started; a text set by a test is the error that must end the run
    // before a document is converted.
    QString StartOfficeSession() override { return sessionError; }
    // The call is recorded first, then the hook runs, and only then is the outcome decided, so
    // failing sources are counted in calls too. An empty result means success and any other text
    // is the error reason.
    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const QString &options) override
    {
        calls << source;
        if (duringConversion)
            duringConversion(source);
        lastOptions = options;
        lastFormat = formatNumber;
        if (source.contains("bad"))
            return "broken document";
        // Reports success without leaving a file, which lets a test check that the converter looks
        // for the output itself.
        if (!writeOutput)
            return QString();
        QFile file(destination);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("converted");
        return QString();
    }

    QString sessionError;
    bool writeOutput = true;
    // Runs in the middle of a conversion, before the output is written; tests use it to change the
    // source or to request a stop at a known file.
    std::function<void(const QString &source)> duringConversion;
    QStringList calls;
    QString lastOptions;
    int lastFormat = 0;
};

// Members are constructed in the order they are declared: folder must come before log, which needs
// its path, and batch must stay last because its constructor takes the members above it.
class BatchTest : public testing::Test
{
protected:
    BatchTest()
        : log(folder.Path() + "logs", true)
        , batch(list, formats, log, backend, options, [](int format) {
            // Only format -1 gets an extra options line, so a test can tell that the text was
            // asked for by format number and passed on to the backend.
            return format == -1 ? QStringLiteral("ghostscript= -sDEVICE=pdfwrite") : QString();
        })
    {
        QDir().mkpath(folder.Path() + "logs");
        // The tests rely on this list giving .pdf for format -1 and .rtf for 6, and on 77 being
        // unknown.
        formats.Build("16.0", {}, "-1");
    }

    ScratchFolder folder;
    ManualList list;
    DestinationFormatList formats;
    ConversionLog log;
    FakeBackend backend;
    ConversionOptionsState options;
    BatchConverter batch;
};
} // namespace

// The mask *.doc has to match b.DOC too, in spite of its case. The file c.txt does not match, and
// ~$a.doc is left out although it does, so two of the four files are converted.
TEST_F(BatchTest, FolderEntryConvertsEveryMatchIntoTheSameTree)
{
    folder.Write("in/a.doc", "a");
    folder.Write("in/sub/b.DOC", "b");
    folder.Write("in/c.txt", "c");
    folder.Write("in/~$a.doc", "lock");
    const QString errors = batch.ConvertFolder(folder.Path() + "in/*.doc", "[With Same File Tree]" + folder.Path() + "out",
                                               "-1", true);
    EXPECT_EQ(errors, "");
    EXPECT_TRUE(folder.Exists("out/a.pdf"));
    EXPECT_TRUE(folder.Exists("out/sub/b.pdf"));
    EXPECT_EQ(backend.calls.size(), 2);
    EXPECT_EQ(backend.lastFormat, -1);
    EXPECT_TRUE(backend.lastOptions.contains("\r\nghostscript= -sDEVICE=pdfwrite\r\n"));
    ASSERT_EQ(log.Lines().size(), 2);
    EXPECT_TRUE(log.Lines().first().contains("        successfully convert " + folder.Path() + "in/a.doc to "));
}

// The mask is left out here, so the whole folder is taken. Three of the four sources fail; each
// gives one error line and stays, while good.doc is converted after or before them and then
// removed.
TEST_F(BatchTest, FailuresAreCountedAndNeverDeleteTheirSource)
{
    batch.SetDeleteSourceAfterConversion(true);
    folder.Write("in/good.doc", "g");
    folder.Write("in/bad1.doc", "b");
    folder.Write("in/bad2.doc", "b");
    folder.Write("in/bad3.doc", "b");
    const QString errors = batch.ConvertFolder(folder.Path() + "in/", folder.Path() + "out", "6", false);
    EXPECT_EQ(log.ErrorLines().size(), 3);
    // Only the start is compared: bad1.doc has to be reported first, with the backend's reason
    // inside the sentence.
    EXPECT_TRUE(errors.startsWith("Error, Can't convert " + folder.Path() + "in/bad1.doc! Error Reason is broken document\r\n"));
    EXPECT_TRUE(folder.Exists("out/good.rtf"));
    EXPECT_FALSE(folder.Exists("in/good.doc"));
    EXPECT_TRUE(folder.Exists("in/bad1.doc"));
    EXPECT_TRUE(folder.Exists("in/bad3.doc"));
}

TEST_F(BatchTest, SourceIsDeletedOnlyWhenTheOutputWasWritten)
{
    batch.SetDeleteSourceAfterConversion(true);
    folder.Write("in/a.rtf", "a");
    batch.ConvertFolder(folder.Path() + "in/a.rtf", folder.Path() + "out", "-1", false);
    EXPECT_TRUE(folder.Exists("out/a.pdf"));
    EXPECT_FALSE(folder.Exists("in/a.rtf"));

    backend.writeOutput = false; // reports success but writes nothing
    folder.Write("in/b.rtf", "b");
    batch.ConvertFolder(folder.Path() + "in/b.rtf", folder.Path() + "out", "-1", false);
    // The empty result from the backend is not enough for deletion: out/b.pdf does not exist, so
    // the source has to stay and the log has to say so.
    EXPECT_TRUE(folder.Exists("in/b.rtf"));
    ASSERT_EQ(log.ErrorLines().size(), 1);
    EXPECT_TRUE(log.ErrorLines().first().contains("was not deleted"));
}

// The folder exists but holds no match, which is a different error from a missing folder and must
// not reach the backend.
TEST_F(BatchTest, EmptyFolderEntryGivesOneLineWithFolderAndMask)
{
    QDir().mkpath(folder.Path() + "empty");
    const QString errors = batch.ConvertFolder(folder.Path() + "empty/*.doc", "", "-1", false);
    EXPECT_EQ(errors, "Error, Can't convert " + folder.Path() + "empty/*.doc! Error Reason is \"Can't find files\"\r\n");
    EXPECT_TRUE(backend.calls.isEmpty());
}

TEST_F(BatchTest, RequestsThatCannotStart)
{
    EXPECT_EQ(batch.ConvertFolder(folder.Path() + "missing/", "", "-1", false),
              "Error, \"" + folder.Path() + "missing/\" is not exists!\r\n");
    EXPECT_EQ(batch.ConvertFolder(folder.Path(), "", "77", false), "Error, File Format 77 do not exist!\r\n");
    backend.sessionError = "office gone";
    // With a matching file in place, the session error is the only thing left that can keep the
    // backend from being called.
    folder.Write("x.doc", "x");
    EXPECT_EQ(batch.ConvertFolder(folder.Path(), "", "-1", false), "office gone\r\n");
    EXPECT_TRUE(backend.calls.isEmpty());
}

TEST_F(BatchTest, UncheckedEntriesAndTheStopQuestion)
{
    folder.Write("in/a.doc", "a");
    folder.Write("in/b.doc", "b");
    // The first false marks the entry as unchecked: RunBatch still returns true, converts nothing
    // and reports no error.
    list.AddSourceToList(folder.Path() + "in/a.doc", false, false, "", "", "Same File Path", nullptr);
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_TRUE(backend.calls.isEmpty());
    EXPECT_TRUE(log.ErrorLines().isEmpty());

    list.Clear();
    list.AddSourceToList(folder.Path() + "in", true, false, "", "*.doc", "Same File Path", nullptr);
    list.AddSourceToList(folder.Path() + "in/a.doc", true, false, "", "", folder.Path() + "single", nullptr);
    int asked = 0;
    // Counts the questions and answers yes, since asked is already 1 at the first comparison.
    batch.SetConfirmStop([&asked] { return ++asked > 0; });
    batch.RequestStop();
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_EQ(asked, 1); // asked before the first entry; yes ends the batch
    EXPECT_TRUE(backend.calls.isEmpty());

    batch.SetConfirmStop([&asked] { return ++asked < 0; }); // always no
    batch.RequestStop();
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_FALSE(batch.StopRequested());
    // The refused stop is dropped and the batch runs on: a.doc and b.doc from the folder entry,
    // then a.doc again from the single entry, makes 3 calls.
    EXPECT_EQ(backend.calls.size(), 3);
}

// The exclude words are split at the semicolon and matched without case, so "copy" drops "Copy of
// x.doc" and "old" drops "old report.doc". The one file left is written under exactly the name
// given as destination.
TEST_F(BatchTest, ExcludeWordsAndSpecifiedFileDestination)
{
    folder.Write("in/old report.doc", "o");
    folder.Write("in/Copy of x.doc", "c");
    folder.Write("in/keep.doc", "k");
    list.AddSourceToList(folder.Path() + "in", true, false, "old;copy", "*.doc", folder.Path() + "out/final.pdf",
                         nullptr);
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_EQ(backend.calls, QStringList{folder.Path() + "in/keep.doc"});
    EXPECT_TRUE(folder.Exists("out/final.pdf"));
}

// Both report.rtf and report.txt would become out/report.pdf. The second is refused before the
// backend sees it, and its source has to survive although deletion is switched on.
TEST_F(BatchTest, ALaterSourceNeverOverwritesAnOutputOfTheSameBatch)
{
    batch.SetDeleteSourceAfterConversion(true);
    folder.Write("in/report.rtf", "first");
    folder.Write("in/report.txt", "second");
    folder.Write("in/other.txt", "third");
    const QString errors = batch.ConvertFolder(folder.Path() + "in/*.rtf;*.txt", folder.Path() + "out", "-1", false);
    EXPECT_EQ(errors, "Error, Can't convert " + folder.Path() + "in/report.txt! Error Reason is " + folder.Path() +
                          "out/report.pdf was already written from " + folder.Path() +
                          "in/report.rtf in this conversion\r\n");
    // Sources run in name order across both patterns of the mask, not pattern by pattern:
    // other.txt comes before report.rtf.
    EXPECT_EQ(backend.calls, (QStringList{folder.Path() + "in/other.txt", folder.Path() + "in/report.rtf"}));
    EXPECT_FALSE(folder.Exists("in/report.rtf"));
    EXPECT_TRUE(folder.Exists("in/report.txt"));
    EXPECT_FALSE(folder.Exists("in/other.txt"));

    // The next batch may write the name again: it is this batch's outputs that are kept.
    EXPECT_EQ(batch.ConvertFolder(folder.Path() + "in/report.txt", folder.Path() + "out", "-1", false), "");
    EXPECT_FALSE(folder.Exists("in/report.txt"));
}

TEST_F(BatchTest, ASourceOpenForWritingWaitsForItsWriterWithinTheBound)
{
    const QString source = folder.Write("in/growing.doc", "part one");
    // The writer below stays open for the whole block, so the wait has to run out; one second
    // keeps the test short.
    batch.SetSourceWaitBound(std::chrono::seconds(1));
    {
        QFile writer(source);
        ASSERT_TRUE(writer.open(QIODevice::Append));
        EXPECT_EQ(batch.ConvertFolder(source, folder.Path() + "out", "-1", false),
                  "Error, Can't convert " + source + "! Error Reason is " + source +
                      " is still open for writing by another program\r\n");
        EXPECT_TRUE(backend.calls.isEmpty());
        ASSERT_GE(log.Lines().size(), 1);
        EXPECT_TRUE(log.Lines().first().contains("Waiting up to 1 seconds for another program to finish writing " +
                                                 source));
    }

    batch.SetSourceWaitBound(std::chrono::seconds(60));
    // Held outside the thread so that it outlives it. This thread must not touch the file again
    // until join has returned.
    auto writer = std::make_unique<QFile>(source);
    ASSERT_TRUE(writer->open(QIODevice::Append));
    std::thread closer([&writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        writer->write(" and two");
        writer->close();
    });
    EXPECT_EQ(batch.ConvertFolder(source, folder.Path() + "out", "-1", false), "");
    // A std::thread that is still joinable when destroyed ends the program, so the join comes
    // before the last check.
    closer.join();
    // A single call also proves that the first attempt, which timed out, never reached the
    // backend.
    EXPECT_EQ(backend.calls, QStringList{source});
}

TEST_F(BatchTest, ASourceThatChangedDuringItsConversionIsKept)
{
    batch.SetDeleteSourceAfterConversion(true);
    const QString source = folder.Write("in/live.doc", "as read");
    // Appends to the source after the conversion has begun. The file is closed when the lambda
    // returns, so the longer content is on disk before the converter decides about deletion.
    backend.duringConversion = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(" and more written meanwhile");
    };
    EXPECT_EQ(batch.ConvertFolder(source, folder.Path() + "out", "-1", false),
              "Error, Can't convert " + source + "! Error Reason is " + source +
                  " changed during its conversion, so it was not deleted\r\n");
    EXPECT_TRUE(folder.Exists("in/live.doc"));
}

// The stop comes while b.doc is converted, and that file is still finished. Left are c.doc and
// d.doc of the first entry and the single a.doc, 3 files; the last entry was not yet searched for
// files, so it counts as 1 folder.
TEST_F(BatchTest, AStoppedBatchCountsTheFilesItLeft)
{
    for (const char *name : {"in/a.doc", "in/b.doc", "in/c.doc", "in/d.doc"})
        folder.Write(name, "x");
    list.AddSourceToList(folder.Path() + "in", true, false, "", "*.doc", "Same File Path", nullptr);
    list.AddSourceToList(folder.Path() + "in/a.doc", true, false, "", "", folder.Path() + "single", nullptr);
    list.AddSourceToList(folder.Path() + "in", true, false, "", "*.doc", folder.Path() + "again", nullptr);
    backend.duringConversion = [this](const QString &source) {
        if (source.endsWith("b.doc"))
            batch.RequestStop();
    };
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_EQ(backend.calls.size(), 2);
    EXPECT_EQ(log.ErrorLines(),
              QStringList{"Error, the conversion was stopped: 3 files and the files of 1 folders were not converted"});

    list.Clear();
    list.AddSourceToList(folder.Path() + "in", true, false, "", "*.doc", "Same File Path", nullptr);
    // Takes back the request of the first run, so that the second can reach d.doc.
    batch.ClearStopRequest();
    backend.duringConversion = [this](const QString &source) {
        if (source.endsWith("d.doc"))
            batch.RequestStop();
    };
    EXPECT_TRUE(batch.RunBatch());
    // The stop line of the previous run must be gone as well, so error lines belong to one batch.
    EXPECT_TRUE(log.ErrorLines().isEmpty()) << "a stop after the last file leaves nothing undone";
}
