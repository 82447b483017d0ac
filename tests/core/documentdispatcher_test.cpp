/*
 * Runs document conversions against a fake office, a fake renderer and a scratch folder, and
 * judges them by the returned error text, where an empty string is success, and by the files left
 * behind. The fixture keeps one journal, factory, renderer and session for a whole test, while
 * `Convert` builds a new dispatcher for each call. A test therefore steers the next conversion by
 * changing the journal, the settings or the renderer between calls. By default neither fake writes
 * a file, so a test that expects output has to switch writing on first.
 */
#include "core/convert/documentdispatcher.h"
#include "core/convert/officesession.h"
#include "core/interfaces/postscriptrenderer.h"
#include "core/state/conversionoptions.h"
#include "tests/common/scratchfolder.h"
#include "tests/core/fakeword.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class FakeFactory : public WordApplicationFactory
{
public:
    explicit FakeFactory(WordJournal &journal) : m_journal(journal) {}
    WordResult<std::unique_ptr<WordApplication>> Create() override
    {
        // Failed starts are counted too. With `failingCreates` at 1, the first call makes
        // `creates` 1 and fails, the second makes it 2 and succeeds; at 0 no start fails.
        if (++creates <= failingCreates)
            return WordResult<std::unique_ptr<WordApplication>>::Failure("The office ended while starting");
        // Each new office records into the same journal, so the calls of successive offices end up
        // in one list.
        return {std::make_unique<FakeWordApplication>(m_journal), {}};
    }
    WordResult<WordCapabilities> Capabilities() override { return {}; }
    int creates = 0;
    // The first starts that fail.
    int failingCreates = 0;

private:
    WordJournal &m_journal;
};

class CountingRenderer : public PostScriptRenderer
{
public:
    QString LocateGhostscript() override { return "/usr/bin/gs"; }
    QString RunGhostscript(const QString &, const QString &input, const QString &output, const GhostscriptOutput &,
                           GhostscriptInput, const std::function<bool()> &) override
    {
        // Noted before any output is tried, so `inputs` counts runs that were started, not runs
        // that succeeded.
        inputs << input;
        if (writesOutput) {
            QFile file(output);
            if (!file.open(QIODevice::WriteOnly) || file.write("%PDF-1.4\n") < 0)
                return "can not write " + output;
        }
        // Success is reported even when `writesOutput` is off and no file exists, which leaves it
        // to the dispatcher to notice the missing output.
        return {};
    }
    QStringList inputs;
    bool writesOutput = false;
};

// The dispatcher's own decisions, over a word processor that only records.
class DocumentDispatcherTest : public ::testing::Test
{
protected:
    DocumentDispatcherTest()
        : factory(journal)
        , session(factory, Services())
    {
        // The scratch folder holds only what the tests write, so no helper program is found in it.
        settings.helperDir = folder.Path();
        settings.pluginDir = folder.Path();
        // The tests of a missing print file and of a full queue wait this bound out, and their
        // expected messages contain the number.
        settings.waitBound = std::chrono::seconds(1);
    }

    static OfficeSessionServices Services()
    {
        OfficeSessionServices services;
        // Nothing is started from this path, because the renderer of these tests only records its
        // runs.
        services.locateGhostscript = [] { return QStringLiteral("/usr/bin/gs"); };
        return services;
    }

    QString Convert(int formatNumber, const ConversionOptions &options = {})
    {
        DocumentDispatcher dispatcher(session, renderer, settings);
        return dispatcher.ConvertDocument(source, destination, formatNumber, options);
    }

    // The order of these members matters. `folder` has to exist before `source` and `destination`
    // are initialized from it, and `session`, declared after `journal` and `factory`, is destroyed
    // before the objects it works with.
    ScratchFolder folder;
    WordJournal journal;
    FakeFactory factory;
    CountingRenderer renderer;
    OfficeSession session;
    DispatcherSettings settings;
    QString source = folder.Write("in/report.docx", "document");
    QString destination = folder.Path() + "out/report.pdf";
};

TEST_F(DocumentDispatcherTest, ASaveThatWritesNothingIsAFailure)
{
    destination = folder.Path() + "out/report.docx";
    // The fake `SaveAs` reports success here without writing, so the error can only come from
    // looking for the file afterwards.
    EXPECT_EQ(Convert(12), "The conversion did not create " + destination);
    journal.writesFiles = true;
    EXPECT_EQ(Convert(12), "");
}

TEST_F(DocumentDispatcherTest, APrintFileThatNeverAppearsFailsAfterTheBound)
{
    // Format -1 goes by way of a print file. With `writesFiles` off, `PrintOut` succeeds but
    // leaves none, and the renderer must not be run on a file that is not there.
    const QString error = Convert(-1);
    EXPECT_TRUE(error.contains("was not complete within 1 seconds")) << error.toStdString();
    EXPECT_TRUE(renderer.inputs.isEmpty());
}

TEST_F(DocumentDispatcherTest, APrinterQueueThatStaysFullFailsAfterTheBoundAndKeepsThePrintFile)
{
    journal.writesFiles = true;
    // Only the expected printer has a waiting job. A question about another name would get 0, and
    // the conversion would go on to the renderer.
    settings.printerJobCount = [](const QString &printer) { return printer == "Qarvo Printer" ? 1 : 0; };
    const QString error = Convert(-1);
    EXPECT_EQ(error, "The print queue of Qarvo Printer did not empty within 1 seconds");
    EXPECT_TRUE(renderer.inputs.isEmpty());

    // A queue that cannot be read counts as empty.
    settings.printerJobCount = [](const QString &) { return -1; };
    // Built by hand because the test also needs `PrintFileOf` from it.
    DocumentDispatcher dispatcher(session, renderer, settings);
    EXPECT_EQ(dispatcher.ConvertDocument(source, destination, -1, ConversionOptions{}),
              "The conversion did not create " + destination);
    // Asserted, not just expected, since `first()` on an empty list is not allowed. The renderer
    // ran but wrote nothing, hence the error above.
    ASSERT_EQ(renderer.inputs.size(), 1);
    EXPECT_EQ(renderer.inputs.first(), dispatcher.PrintFileOf(destination));
    EXPECT_TRUE(QFileInfo::exists(renderer.inputs.first())) << "the print file of a failed finish is kept";
}

// A PDF that claims PDF/A or PDF/UA counts as converted only when the check
// finds every mark of the claim; otherwise its line names what is missing,
// in the destination's folder, and no file is put in place.
TEST_F(DocumentDispatcherTest, AClaimedPdfIsWrittenOnlyWhenTheCheckFindsItsMarks)
{
    renderer.writesOutput = true;
    // A PDF source needs no printing: `writesFiles` stays off, so a print file would never appear,
    // yet the later conversions succeed.
    source = folder.Write("in/scan.pdf", "%PDF-1.4\n");
    ConversionOptions options;
    options.ghostscript.deviceArguments = QStringList{"-sDEVICE=pdfwrite"};
    options.ghostscript.pdfClaim = {PdfaLevel::A2B, false};
    QList<PdfClaim> checked;
    QStringList missing{"no PDF/A output intent with an ICC profile", "the font Symbol is not embedded"};
    // `missing` is captured by reference, so clearing it further down changes the answer without
    // setting a new check.
    settings.pdfClaimCheck = [&](const QString &path, const PdfClaim &claim) {
        checked << claim;
        EXPECT_TRUE(QFileInfo::exists(path)) << "checked before it is put in place";
        return missing;
    };
    EXPECT_EQ(Convert(-1, options), destination +
                                        " was made as PDF/A-2B, but the check of the file found: no PDF/A output "
                                        "intent with an ICC profile; the font Symbol is not embedded");
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_EQ(checked, QList<PdfClaim>{options.ghostscript.pdfClaim});

    missing.clear();
    EXPECT_EQ(Convert(-1, options), "");
    EXPECT_TRUE(QFileInfo::exists(destination));

    // A file without a claim is not looked into; a claim without a check never passes.
    QFile::remove(destination);
    options.ghostscript.pdfClaim = {};
    EXPECT_EQ(Convert(-1, options), "");
    // One check for the refused file and one for the accepted file; the conversion without a claim
    // added none.
    EXPECT_EQ(checked.size(), 2);
    settings.pdfClaimCheck = nullptr;
    options.ghostscript.pdfClaim = {PdfaLevel::None, true};
    // Without this the file of the previous conversion would still be there, and its absence at
    // the end would prove nothing.
    QFile::remove(destination);
    EXPECT_EQ(Convert(-1, options),
              destination + " was made as PDF/UA, but the check of the file found: no check of such files is available");
    EXPECT_FALSE(QFileInfo::exists(destination));
}

// The office's direct PDF export claims what its settings ask for, and is
// checked for it like a PDF Ghostscript writes; other save formats ignore
// those settings and are not looked into.
TEST_F(DocumentDispatcherTest, TheDirectExportIsCheckedForWhatItsSettingsClaim)
{
    journal.writesFiles = true;
    ConversionOptions options;
    options.directPdf.pdfa = PdfaLevel::A2B;
    options.directPdf.pdfua = true;
    QList<PdfClaim> checked;
    // This check always finds something missing, so the .docx save below can succeed only if it is
    // not asked.
    settings.pdfClaimCheck = [&checked](const QString &, const PdfClaim &claim) {
        checked << claim;
        return QStringList{"no document language (/Lang)"};
    };
    EXPECT_EQ(Convert(103, options), destination + " was made as PDF/A-2B and PDF/UA, but the check of the file "
                                                   "found: no document language (/Lang)");
    EXPECT_FALSE(QFileInfo::exists(destination));
    const PdfClaim claimed{PdfaLevel::A2B, true};
    // Both settings arrive as one claim in a single check, not as one check each.
    EXPECT_EQ(checked, QList<PdfClaim>{claimed});

    destination = folder.Path() + "out/report.docx";
    EXPECT_EQ(Convert(12, options), "");
    EXPECT_TRUE(QFileInfo::exists(destination));
    EXPECT_EQ(checked.size(), 1);
}

TEST_F(DocumentDispatcherTest, PrintFilesAreNamedByAShortHashOfTheDestinationName)
{
    DocumentDispatcher dispatcher(session, renderer, settings);
    const QString printFile = dispatcher.PrintFileOf("/out/ab.pdf");
    EXPECT_EQ(QFileInfo(printFile).path() + '/', dispatcher.TemporaryFolder());
    // Only the file name enters the hash, so destinations of the same name in different folders
    // share a print file.
    EXPECT_EQ(dispatcher.PrintFileOf("/elsewhere/ab.pdf"), printFile);
    EXPECT_NE(dispatcher.PrintFileOf("/out/ac.pdf"), printFile);
    // However long the destination's name, the office's lock file beside
    // the print file ("." + "~lock." + name + "#") still fits in 255 bytes.
    const QString longName = QString::fromUtf8("\xC3\xA4").repeated(120) + ".pdf";
    // The long name has 124 characters but 244 bytes in UTF-8, as its 120 letters take two bytes
    // each. At 20 ASCII characters, the print file's name gives a lock file name of 28 bytes.
    EXPECT_EQ(QFileInfo(dispatcher.PrintFileOf("/out/" + longName)).fileName().size(), 20);
}

TEST_F(DocumentDispatcherTest, AFailedOpenEndsTheSessionAndTheNextFileStartsAnother)
{
    journal.failing << "Open";
    // The text is the journal's own, a call name followed by " failed", handed through unchanged.
    EXPECT_EQ(Convert(12), "Open failed");
    journal.failing.clear();
    journal.writesFiles = true;
    destination = folder.Path() + "out/report.docx";
    EXPECT_EQ(Convert(12), "");
    // A session kept after the failed open would have left this at 1.
    EXPECT_EQ(factory.creates, 2);
}

// An office killed while it starts is no fault of the file: the file gets
// one more try in a new office, and fails only when that start fails too.
TEST_F(DocumentDispatcherTest, AnOfficeThatFailsToStartIsTriedOnceMore)
{
    journal.writesFiles = true;
    destination = folder.Path() + "out/report.docx";
    factory.failingCreates = 1;
    EXPECT_EQ(Convert(12), "");
    EXPECT_EQ(factory.creates, 2);

    // A new session has no office yet and must call `Create`, whereas the fixture's session has
    // already started one.
    OfficeSession failing(factory, Services());
    // The factory compares this count with `failingCreates`, so the starts made above must not use
    // up the failures.
    factory.creates = 0;
    // More failures than the two allowed tries, so a third try would fail as well and show up in
    // the count.
    factory.failingCreates = 3;
    DocumentDispatcher dispatcher(failing, renderer, settings);
    const QString failedDestination = folder.Path() + "out/failed.docx";
    const QString error = dispatcher.ConvertDocument(source, failedDestination, 12, ConversionOptions{});
    EXPECT_TRUE(error.contains("The office ended while starting")) << error.toStdString();
    EXPECT_EQ(factory.creates, 2);
    EXPECT_FALSE(QFileInfo::exists(failedDestination));
}

TEST_F(DocumentDispatcherTest, SpreadsheetSourcesNeedTheConverterHelper)
{
    // No helper program in this program folder: its failure is the error.
    source = folder.Write("in/stock.dbf", "table");
    destination = folder.Path() + "out/stock.txt";
    const QString error = Convert(2);
    EXPECT_TRUE(error.contains("wordcnv")) << error.toStdString();
    // The journal is searched as one text, which shows that the office was not asked to open the
    // table after the helper failed.
    EXPECT_FALSE(journal.calls.join(' ').contains("Open"));
}

} // namespace
