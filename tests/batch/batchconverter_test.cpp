#include "batchconverter.h"
#include "conversionbackend.h"
#include "conversionlog.h"
#include "destinationformatlist.h"
#include "manuallist.h"
#include "scratchfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Stands in for the office and Ghostscript: writes the destination, or fails
// for sources whose name contains "bad".
class FakeBackend : public ConversionBackend
{
public:
    QString StartOfficeSession() override { return sessionError; }
    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const QString &options) override
    {
        calls << source;
        lastOptions = options;
        lastFormat = formatNumber;
        if (source.contains("bad"))
            return "broken document";
        if (!writeOutput)
            return QString();
        QFile file(destination);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("converted");
        return QString();
    }

    QString sessionError;
    bool writeOutput = true;
    QStringList calls;
    QString lastOptions;
    int lastFormat = 0;
};

class BatchTest : public testing::Test
{
protected:
    BatchTest()
        : log(folder.Path() + "logs", true)
        , batch(list, formats, log, backend, options, [](int format) {
            return format == -1 ? QStringLiteral("ghostscript= -sDEVICE=pdfwrite") : QString();
        })
    {
        QDir().mkpath(folder.Path() + "logs");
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

TEST_F(BatchTest, FailuresAreCountedAndNeverDeleteTheirSource)
{
    batch.SetDeleteSourceAfterConversion(true);
    folder.Write("in/good.doc", "g");
    folder.Write("in/bad1.doc", "b");
    folder.Write("in/bad2.doc", "b");
    folder.Write("in/bad3.doc", "b");
    const QString errors = batch.ConvertFolder(folder.Path() + "in/", folder.Path() + "out", "6", false);
    EXPECT_EQ(log.ErrorLines().size(), 3);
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
    EXPECT_TRUE(folder.Exists("in/b.rtf"));
    ASSERT_EQ(log.ErrorLines().size(), 1);
    EXPECT_TRUE(log.ErrorLines().first().contains("was not deleted"));
}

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
    folder.Write("x.doc", "x");
    EXPECT_EQ(batch.ConvertFolder(folder.Path(), "", "-1", false), "office gone\r\n");
    EXPECT_TRUE(backend.calls.isEmpty());
}

TEST_F(BatchTest, UncheckedEntriesAndTheStopQuestion)
{
    folder.Write("in/a.doc", "a");
    folder.Write("in/b.doc", "b");
    list.AddSourceToList(folder.Path() + "in/a.doc", false, false, "", "", "Same File Path", nullptr);
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_TRUE(backend.calls.isEmpty());
    EXPECT_TRUE(log.ErrorLines().isEmpty());

    list.Clear();
    list.AddSourceToList(folder.Path() + "in", true, false, "", "*.doc", "Same File Path", nullptr);
    list.AddSourceToList(folder.Path() + "in/a.doc", true, false, "", "", folder.Path() + "single", nullptr);
    int asked = 0;
    batch.SetConfirmStop([&asked] { return ++asked > 0; });
    batch.RequestStop();
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_EQ(asked, 1); // asked before the first entry; yes ends the batch
    EXPECT_TRUE(backend.calls.isEmpty());

    batch.SetConfirmStop([&asked] { return ++asked < 0; }); // always no
    batch.RequestStop();
    EXPECT_TRUE(batch.RunBatch());
    EXPECT_FALSE(batch.StopRequested());
    EXPECT_EQ(backend.calls.size(), 3);
}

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
