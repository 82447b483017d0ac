/*
 * Converts small PostScript and PDF files with the installed Ghostscript and checks the results on
 * disk: page counts, file signatures, pixels, text and error messages. Most tests go through the
 * fixture's Convert, which turns a format number and the current settings into device arguments
 * and hands them to the renderer. Tests that change settings apply them before converting. Others
 * call the runner directly with handmade arguments to reach failures, time limits and stop
 * requests. An empty string from a conversion means success, and other text is the error.
 */
#include "postscript/ghostscript/ghostscriptrenderer.h"
#include "postscript/ghostscript/ghostscriptrunner.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/files/applicationdir.h"
#include "support/files/programtempfolder.h"
#include "support/processes/processrunner.h"
#include "tests/common/scratchfolder.h"
#include "tests/postscript/ghostscriptfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {
// The test framework builds a new fixture for each test, so settings changed in one test do not
// reach the next through these members.
class GhostscriptRuns : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a missing program gives one
        // clear message instead of many failed conversions.
        ASSERT_FALSE(m_gs.isEmpty()) << "Ghostscript is not installed";
        m_source = m_folder.Write("source/report.ps", ThreePagePostScript());
        for (const char *folder : {"out", "all", "pages"})
            QDir().mkpath(m_folder.Path() + folder);
    }

    QString Convert(const QString &input, const QString &output, int formatNumber,
                    GhostscriptInput kind = GhostscriptInput::SourceFile)
    {
        // The empty last argument passes no stop callback. The output description is worked out
        // anew on each call, so a change of settings between two calls takes effect.
        return m_renderer.RunGhostscript(m_gs, input, output, m_settings.GhostscriptOutputOf(formatNumber), kind, {});
    }

    // A PDF made from the three-page program, as the print route would hand it in.
    QString MakePdf()
    {
        // Call this before SetWatermark. The source is a ".ps" file and would be stamped on the
        // way, so the PDF would already carry red pixels before the conversion under test.
        const QString pdf = m_folder.Path() + "source/printed.pdf";
        const QString error = Convert(m_source, pdf, -1);
        // A non-fatal check is needed because the fatal ones return without a value and compile
        // only in void functions.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return pdf;
    }

    // Renders the input to 36 dpi page images and counts the red pixels of each page.
    std::vector<RedPixels> RedPixelsOfPages(const QString &input, GhostscriptInput kind)
    {
        // ReadPpm accepts only the binary colour format "P6", which this device writes. The
        // default device for this format is black and white and could show no red. The change
        // stays in m_settings for later conversions of the same test.
        m_settings.pnm.colorType.text = "ppmraw";
        m_settings.pnm.resolution = "36";
        m_settings.Apply();
        // Pages of an earlier call have the same names. Left in place, they could be counted as
        // the result of a run that wrote nothing.
        QDir(m_folder.Path() + "pages").removeRecursively();
        QDir().mkpath(m_folder.Path() + "pages");
        const QString error = Convert(input, m_folder.Path() + "pages/page.pnm", -9, kind);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        std::vector<RedPixels> pages;
        for (int page = 1; page <= 3; ++page) {
            const PpmImage image = ReadPpm(m_folder.Path() + QString("pages/page-0%1.pnm").arg(page));
            // The page is 595 points wide, and 595 * 36 / 72 = 297.5 becomes 298 pixels. This also
            // catches an image that could not be read, which would otherwise pass as a page
            // without red.
            EXPECT_EQ(image.width, 298) << page; // A4 at 36 dpi
            // The band reaches 0.12 of the diagonal to each side. For 298 by 421 pixels the
            // diagonal is about 516, so the band is about 62 pixels on either side.
            pages.push_back(CountRedPixels(image, 0.12));
        }
        // The program has three pages, so a fourth file would mean that a stamp or other extra
        // input had produced a page of its own.
        EXPECT_FALSE(m_folder.Exists("pages/page-04.pnm"));
        return pages;
    }

    void SetWatermark(const QString &text)
    {
        m_settings.watermark.text = text;
        m_settings.watermark.fontSize = "72";
        // The colour has to render as strong red, because CountRedPixels ignores everything else.
        m_settings.watermark.fontColor = 255;
        m_settings.Apply();
    }

    ScratchFolder m_folder;
    const QString m_gs = LocateGhostscript();
    OutputFormatSettings m_settings;
    GhostscriptRenderer m_renderer;
    QString m_source;
};

// A file that cannot be opened gives an empty array, the same as an empty file or a size of 0.
// Comparing with an empty expectation therefore proves nothing about the file.
QByteArray FileStart(const QString &path, int size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

// What is left in the program's own temporary folder besides its lock.
class PrivateTempFolder
{
public:
    QStringList Entries() const
    {
        // Hidden entries are listed too, so a leftover with a leading dot is noticed. The folder
        // is read at the time of the call, so call this after the runs to be checked.
        QStringList entries = QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        entries.removeAll("owner.lock");
        return entries;
    }
};
} // namespace

TEST_F(GhostscriptRuns, PdfOutputHasEveryPage)
{
    const QString error = Convert(m_source, m_folder.Path() + "out/report.pdf", -1);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(PdfPageCount(m_folder.Path() + "out/report.pdf"), 3);
}

// The page number goes between the base name and the extension: report.png becomes report-01.png,
// report-02.png and report-03.png, and no file is written under the plain name.
TEST_F(GhostscriptRuns, PngPagesFollowTheDefaultPattern)
{
    const QString error = Convert(m_source, m_folder.Path() + "out/report.png", -6);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    for (const char *page : {"out/report-01.png", "out/report-02.png", "out/report-03.png"})
        EXPECT_EQ(FileStart(m_folder.Path() + page, 4), "\x89PNG") << page;
    EXPECT_FALSE(m_folder.Exists("out/report-04.png"));
    EXPECT_FALSE(m_folder.Exists("out/report.png"));
}

TEST_F(GhostscriptRuns, EveryGhostscriptFormatIsWritten)
{
    struct Case
    {
        int format;
        const char *output;
        const char *firstFile;
        // The TIFF signature ends in a zero byte, so its length is given explicitly. Built from
        // the plain literal, it would stop after three bytes.
        QByteArray magic;
    };
    // Formats that hold a whole document keep the requested name, while page formats get "-01" for
    // the first page. The outputs share one folder, so two formats with the same extension need
    // different base names, as with r.tif and f.tif.
    const Case cases[] = {
        {-1, "r.pdf", "r.pdf", "%PDF"},
        {-5, "r.ps", "r.ps", "%!PS"},
        {-15, "r2.ps", "r2.ps", "%!PS"},
        {-18, "r.pxl", "r.pxl", "\x1B%-12345X"},
        {-6, "r.png", "r-01.png", "\x89PNG"},
        {-7, "r.jpg", "r-01.jpg", "\xFF\xD8"},
        {-8, "r.bmp", "r-01.bmp", "BM"},
        {-9, "r.pnm", "r-01.pnm", "P1"},
        {-10, "r.tif", "r-01.tif", QByteArray("II*\0", 4)},
        {-11, "r.pcx", "r-01.pcx", "\x0A"},
        {-12, "r.psd", "r-01.psd", "8BPS"},
        {-17, "f.tif", "f-01.tif", QByteArray()}, // raw fax data: no signature
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const QString error = Convert(m_source, m_folder.Path() + "all/" + c.output, c.format);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        // For the fax case this compares two empty arrays and passes even without a file. The size
        // check after it is what proves that the fax page was written, as a missing file has size
        // 0.
        EXPECT_EQ(FileStart(m_folder.Path() + "all/" + c.firstFile, c.magic.size()), c.magic);
        EXPECT_GT(QFileInfo(m_folder.Path() + "all/" + c.firstFile).size(), 0);
    }
    // An EPS file holds one page.
    const QString onePage = m_folder.Write("source/one.ps", "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
                                                            "72 720 moveto (One) show showpage\n");
    EXPECT_TRUE(Convert(onePage, m_folder.Path() + "all/r.eps", -16).isEmpty());
    // The expected signature is 19 characters long and tells an EPS file from ordinary PostScript,
    // which shares its first 14.
    EXPECT_EQ(FileStart(m_folder.Path() + "all/r.eps", 19), "%!PS-Adobe-3.0 EPSF");
}

// Ghostscript reads a percent sign in the output name as the start of a page number format. Those
// belonging to folder or file names must be escaped, while the one in the page pattern must keep
// working: "page%s.png" has to give "page%s-03.png" for the third page.
TEST_F(GhostscriptRuns, PercentSignsInNamesAreTakenLiterally)
{
    const QString input = m_folder.Write("in%1 50%/re%dport%%.ps", ThreePagePostScript());
    const QString folder = m_folder.Path() + "out 50% a%d/";
    QDir().mkpath(folder);
    EXPECT_TRUE(Convert(input, folder + "report.pdf", -1).isEmpty());
    EXPECT_EQ(PdfPageCount(folder + "report.pdf"), 3);
    EXPECT_TRUE(Convert(input, folder + "page%s.png", -6).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder + "page%s-03.png"));
}

TEST_F(GhostscriptRuns, WatermarkIsOnEveryPageOfPostScriptAndPdf)
{
    const QString pdf = MakePdf();
    SetWatermark("CONFIDENTIAL");
    // Up to 1 MiB of each input is kept for comparison after the runs, to show that stamping does
    // not write into the user's file.
    const QByteArray sourceBefore = FileStart(m_source, 1 << 20);
    const QByteArray pdfBefore = FileStart(pdf, 1 << 20);
    struct Case
    {
        QString input;
        GhostscriptInput kind;
        bool stamped;
    };
    // The extension must be matched without regard to case, or this source would come out without
    // a stamp.
    const QString upperCase = m_folder.Write("source/REPORT.PS", ThreePagePostScript());
    const Case cases[] = {
        {m_source, GhostscriptInput::SourceFile, true},
        {upperCase, GhostscriptInput::SourceFile, true},
        {pdf, GhostscriptInput::PrintFile, true},
        // On the direct route only ".ps" sources are stamped.
        {pdf, GhostscriptInput::SourceFile, false},
    };
    PrivateTempFolder temp;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString() + (c.kind == GhostscriptInput::PrintFile ? " print file" : " source"));
        for (const RedPixels &page : RedPixelsOfPages(c.input, c.kind)) {
            if (c.stamped) {
                EXPECT_GT(page.onDiagonal, 200);
                // Less than a twentieth of the diagonal count may lie elsewhere: with 1000 red
                // pixels in the band, at most 49 outside it. A stamp at the wrong angle or place
                // fails here even if it has enough red.
                EXPECT_LT(page.elsewhere * 20, page.onDiagonal);
            } else {
                EXPECT_EQ(page.onDiagonal + page.elsewhere, 0);
            }
        }
    }
    EXPECT_EQ(FileStart(m_source, 1 << 20), sourceBefore);
    EXPECT_EQ(FileStart(pdf, 1 << 20), pdfBefore);
    // Checked after all the cases, so a stamp or argument file left behind by one of them shows
    // up.
    EXPECT_EQ(temp.Entries(), QStringList());
}

TEST_F(GhostscriptRuns, NoWatermarkTextMeansNoStamp)
{
    SetWatermark("");
    for (const RedPixels &page : RedPixelsOfPages(m_source, GhostscriptInput::PrintFile))
        EXPECT_EQ(page.onDiagonal + page.elsewhere, 0);
}

// The page text must still be extractable after a stamped PDF is converted again, which would fail
// if the pages were turned into pictures.
TEST_F(GhostscriptRuns, PdfFromPdfKeepsItsText)
{
    const QString pdf = MakePdf();
    SetWatermark("DRAFT");
    const QString output = m_folder.Path() + "out/again.pdf";
    EXPECT_TRUE(Convert(pdf, output, -1, GhostscriptInput::PrintFile).isEmpty());
    const QString text = PdfText(output);
    for (const char *words : {"Page one", "Page two", "Page three"})
        EXPECT_TRUE(text.contains(words)) << words << " in " << text.toStdString();
}

TEST_F(GhostscriptRuns, GhostscriptErrorsAreReportedInItsOwnWords)
{
    const QString output = m_folder.Path() + "out/report.pdf";
    // The device argument is given by hand, bypassing the settings, because the settings would
    // supply a known device.
    const QString unknownDevice =
        RunGhostscript(m_gs, m_source, output, GhostscriptOutput{{"-sDEVICE=nosuchdev"}});
    EXPECT_TRUE(unknownDevice.contains("Unknown device: nosuchdev")) << unknownDevice.toStdString();

    const QString broken = m_folder.Write("source/broken.ps", BrokenPostScript());
    const QString syntaxError = Convert(broken, output, -1);
    // Ghostscript prints "Error: /syntaxerror in ...", and the reported text begins right after
    // the colon, hence the leading blank.
    EXPECT_TRUE(syntaxError.startsWith(" /syntaxerror")) << syntaxError.toStdString();
}

// The program sets a font but never calls showpage, so Ghostscript can end normally without
// writing a page. The runner has to notice the absent file, and it names the first page it
// expected, empty-01.png.
TEST_F(GhostscriptRuns, RunThatWritesNothingFails)
{
    const QString noPage = m_folder.Write("source/nopage.ps", "%!PS\n/Helvetica findfont 12 scalefont setfont\n");
    const QString error = Convert(noPage, m_folder.Path() + "out/empty.png", -6);
    EXPECT_TRUE(error.contains("empty-01.png")) << error.toStdString();
}

TEST_F(GhostscriptRuns, MissingInputOrProgram)
{
    const QString output = m_folder.Path() + "out/report.pdf";
    const QString missing = m_folder.Path() + "missing.ps";
    EXPECT_EQ(RunGhostscript(m_gs, missing, output, GhostscriptOutput{}), "SourceFile=" + missing + " does not exist");
    const QString noProgram = m_folder.Path() + "gs/bin/gs";
    EXPECT_EQ(RunGhostscript(noProgram, m_source, output, GhostscriptOutput{}),
              "GhostScriptPath=" + noProgram + " does not exist");
    // The file exists but has no execute permission, so it gets past the existence check and fails
    // only when the process is started.
    const QString notStartable = m_folder.Write("gs-not-executable", "data");
    EXPECT_TRUE(RunGhostscript(notStartable, m_source, output, GhostscriptOutput{}).startsWith("can not run \""));
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(GhostscriptRuns, HungRunIsStoppedAtTheTimeBound)
{
    const QString endless = m_folder.Write("source/endless.ps", "%!PS\n{} loop\n");
    // The last argument is the time bound in seconds. The program loops forever, so only the
    // runner can end it.
    const QString error = RunGhostscript(m_gs, endless, m_folder.Path() + "out.pdf",
                                         GhostscriptOutput{{"-sDEVICE=pdfwrite"}},
                                         GhostscriptInput::SourceFile, 1);
    EXPECT_TRUE(error.contains("did not end within 1 seconds")) << error.toStdString();
}

TEST_F(GhostscriptRuns, StopRequestEndsTheRun)
{
    const QString endless = m_folder.Write("source/endless.ps", "%!PS\n{} loop\n");
    int asked = 0;
    GhostscriptRenderer renderer(30);
    const QString error =
        renderer.RunGhostscript(m_gs, endless, m_folder.Path() + "out.pdf", GhostscriptOutput{{"-sDEVICE=pdfwrite"}},
                                GhostscriptInput::SourceFile, [&asked] { return ++asked > 20; });
    EXPECT_TRUE(error.contains("was stopped")) << error.toStdString();
    EXPECT_FALSE(error.contains("did not end")) << error.toStdString();
    EXPECT_GT(asked, 20);
}

TEST_F(GhostscriptRuns, EncryptedPdfTakesPasswordsWithBlanksQuotesAndBackslashes)
{
    // The trailing backslash matters: inside a quoted word it would swallow the closing quote if
    // it were not escaped.
    const QString user = R"(a b"c\d e\)";
    const QString owner = R"(o \"x\\ y)";
    m_settings.pdf.useSecurity = true;
    m_settings.pdf.key128 = true;
    m_settings.pdf.openPasswordEnabled = true;
    m_settings.pdf.openPassword = user;
    m_settings.pdf.changePasswordEnabled = true;
    m_settings.pdf.changePassword = owner;
    m_settings.Apply();
    const QString output = m_folder.Path() + "out/secret.pdf";
    const QString error = Convert(m_source, output, -1);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(PdfPageCount(output), -1);
    // "a b" is the part of the password before its quote. It would open the file if the password
    // had been cut off there.
    EXPECT_EQ(PdfPageCount(output, "a b"), -1);
    EXPECT_EQ(PdfPageCount(output, user), 3);
    // pdfinfo takes the owner password through a separate option, so this shows that the second
    // password survived as well.
    const Result<CapturedRun> ownerRun = RunAndCapture("pdfinfo", {"-opw", owner, output}, 60);
    EXPECT_EQ(ownerRun.value.exitCode, 0) << ownerRun.value.text.toStdString();
}

TEST_F(GhostscriptRuns, ArgumentFileReachesGhostscriptWordForWord)
{
    const QString words[] = {"plain", "a b", R"(a"b)", R"("quoted")", R"(a\b)", R"(a\\b)", R"(ends\)",
                             R"(ends\\)", R"(a\"b)", R"(b c\)", "tab\there", QString::fromUtf8("\xC3\xBCml"),
                             "#hash", "@at", "", " lead", R"(\)", R"(")"};
    for (const QString &word : words) {
        SCOPED_TRACE(word.toStdString());
        // Each word is tried alone in a fresh run, so a wrongly quoted one cannot disturb the
        // others.
        const QString file = m_folder.Write("args", GhostscriptArgumentFile({"-sX=" + word}));
        // Ghostscript prints X between angle brackets, which makes lost or added blanks at either
        // end visible. The quiet switch keeps its start-up text out of the captured output.
        const Result<CapturedRun> run = RunAndCapture(
            m_gs, {"-q", "-dNODISPLAY", "-dNOPAUSE", "-dBATCH", "-dSAFER", "@" + file, "-c", "(<) print X print (>) print"}, 60);
        EXPECT_EQ(run.value.text, "<" + word + ">");
    }
}

TEST_F(GhostscriptRuns, DeviceArgumentsStayOffTheCommandLine)
{
    // A stand-in for gs that records what it was given.
    const QString record = m_folder.Path() + "record/";
    QDir().mkpath(record);
    // The script writes each argument on its own line. For one starting with "@" it also copies
    // the named file and its access mode, which must happen during the run because the runner
    // removes the file afterwards.
    const QString fake = m_folder.Write("fake/gs", QString("#!/bin/sh\n"
                                                           "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1arguments'\n"
                                                           "case \"$a\" in @*) f=\"${a#@}\"; stat -c %a \"$f\" > '%1mode';"
                                                           " cat \"$f\" > '%1content';; esac; done\n")
                                                       .arg(record)
                                                       .toUtf8());
    QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    m_settings.pdf.useSecurity = true;
    m_settings.pdf.openPasswordEnabled = true;
    m_settings.pdf.openPassword = "TopSecret1";
    m_settings.Apply();
    PrivateTempFolder temp;
    // The returned error is not looked at, since the script writes no PDF.
    m_renderer.RunGhostscript(fake, m_source, m_folder.Path() + "out.pdf", m_settings.GhostscriptOutputOf(-1),
                              GhostscriptInput::SourceFile, {});
    const QString arguments = QString::fromUtf8(m_folder.Read("record/arguments"));
    // Without this check, a script that never ran would leave an empty record and pass the
    // password check below.
    EXPECT_FALSE(arguments.isEmpty());
    EXPECT_FALSE(arguments.contains("TopSecret1")) << arguments.toStdString();
    EXPECT_TRUE(arguments.contains("\n@")) << arguments.toStdString();
    EXPECT_TRUE(m_folder.Read("record/content").contains("-sUserPassword=TopSecret1"));
    // Mode 600 lets only the owner read or write the file, which matters because it holds the
    // password in plain text.
    EXPECT_EQ(m_folder.Read("record/mode").trimmed(), "600");
    EXPECT_EQ(temp.Entries(), QStringList());
}

TEST_F(GhostscriptRuns, LocateGhostscriptPrefersTheCopyBesideTheProgram)
{
    // With no copy beside the program, the search falls back to the executable path. This has to
    // be checked before the link is made.
    EXPECT_EQ(LocateGhostscript(), QStandardPaths::findExecutable("gs"));
    const QString copy = ApplicationDir() + "gs/bin/gs";
    ASSERT_TRUE(QDir().mkpath(ApplicationDir() + "gs/bin"));
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable("gs"), copy));
    EXPECT_EQ(LocateGhostscript(), copy);
    EXPECT_EQ(m_renderer.LocateGhostscript(), copy);
    // The link lies in the real program folder, outside the scratch folder. Left there, it would
    // be found by later lookups and fail the first check on the next run.
    QDir(ApplicationDir() + "gs").removeRecursively();
}
