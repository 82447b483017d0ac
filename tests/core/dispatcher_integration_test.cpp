/*
 * Runs conversions through DocumentDispatcher::ConvertDocument and inspects the files it leaves on
 * disk. An empty returned string means success; otherwise it is the error text. The table tests
 * send each FormatCase through ConvertAndCheck, which converts the three-page sample and lets
 * ExpectOutput apply the check that fits the format. The other tests cover page ranges, name
 * handling, leftovers, failures, a route that runs with no office, and Basic macros called before
 * and after a conversion. The test bed is shared through a reference, while each test gets its own
 * scratch folder and dispatcher.
 */
#include "core/convert/documentdispatcher.h"
#include "core/convert/outputfiles.h"
#include "core/convert/picturedocument.h"
#include "engines/formats/zippackage.h"
#include "support/processes/processrunner.h"
#include "tests/common/samplefiles.h"
#include "tests/core/officetestbed.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// What proves that an output is what its format promises.
enum class Check {
    Pdf,         // the pages and the text of the source
    PostScript,  // PostScript that Ghostscript reads as the source's pages
    Pxl,         // PCL XL
    PageImages,  // one image file per page, each of its kind
    WordPages,   // the office opens it with the source's pages
    WordOpens,   // the office opens it and finds text
    Text,        // plain text with the source's words
    UnicodeText, // UTF-16 text with the source's words
    WebArchive,  // a MIME multipart file holding the page
    Pictures,    // the office opens it with one picture per page
};

// One row of a table test. A row that omits magic gets an empty array, and startsWith accepts that
// for any content, so such a row is judged by its other checks alone.
struct FormatCase
{
    int number;
    const char *extension;
    Check check;
    QByteArray magic = {}; // how each file of the format begins
};

// GoogleTest finds this overload by argument type when ConvertAndCheck calls PrintToString, so
// failures name the format instead of dumping the bytes of the struct.
void PrintTo(const FormatCase &c, std::ostream *out)
{
    *out << "format " << c.number << " (" << c.extension << ")";
}

class DispatcherIntegration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bed.SampleDocx().isEmpty()) << bed.SampleError().toStdString();
    }

    // Opens a result in the office and returns its page count (-1 when it does not open).
    int OfficePageCount(const QString &path)
    {
        auto opened = bed.Session().Application()->Open(path, {});
        if (!opened.Ok())
            return -1;
        const int pages = opened.value->PageCount().value;
        opened.value->Close();
        return pages;
    }

    // Returns void because the ASSERT macros leave the function with a plain return. Three pages
    // of the sample must become three inline pictures, numbered from 1.
    void ExpectPictureDocument(const QString &path)
    {
        auto opened = bed.Session().Application()->Open(path, {});
        ASSERT_TRUE(opened.Ok()) << opened.error.toStdString();
        WordDocument &document = *opened.value;
        EXPECT_EQ(document.PageCount().value, 3);
        ASSERT_EQ(document.InlineShapeCount().value, 3);
        for (int item = 1; item <= 3; ++item)
            EXPECT_EQ(document.InlineShapeType(item).value, wdInlineShapePicture) << "item " << item;
        document.Close();
    }

    void ExpectOutput(const FormatCase &c, const QString &destination, const ConversionOptions &options)
    {
        // The limit is 1 << 20 = 1,048,576 bytes, so the searches below see only that much of a
        // larger file. The page image branch does not use the content, as the destination there
        // only serves to derive the page file names.
        const QByteArray content = FileStart(destination, 1 << 20);
        switch (c.check) {
        case Check::Pdf:
            EXPECT_EQ(PdfPageCount(destination), 3);
            EXPECT_TRUE(PdfText(destination).contains("zebra"));
            break;
        case Check::PostScript:
            EXPECT_TRUE(content.startsWith("%!PS"));
            EXPECT_EQ(GhostscriptPageCount(destination), 3);
            break;
        case Check::Pxl:
            // PCL XL after the job language's header.
            EXPECT_TRUE(content.startsWith("\x1b%-12345X@PJL")) << content.left(20).toStdString();
            // The stream header follows job lines of varying length, so it is searched for within
            // the first 512 bytes rather than expected at a fixed offset.
            EXPECT_TRUE(content.left(512).contains(") HP-PCL XL;"));
            break;
        case Check::PageImages:
            // Runs one step past the three pages of the sample: files 1 to 3 must exist with the
            // right start and more than 100 bytes, and file 4 must not exist.
            for (int page = 1; page <= 4; ++page) {
                const QString file = FormatPageNumber(PatternOutputPath(destination,
                                                                        options.ghostscript.pageFilePattern),
                                                      page);
                SCOPED_TRACE(file.toStdString());
                if (page <= 3) {
                    EXPECT_TRUE(FileStart(file).startsWith(c.magic));
                    EXPECT_GT(QFileInfo(file).size(), 100);
                } else
                    EXPECT_FALSE(QFileInfo::exists(file)) << "more images than pages";
            }
            break;
        case Check::WordPages:
            EXPECT_TRUE(content.startsWith(c.magic)) << content.left(8).toHex().toStdString();
            EXPECT_EQ(OfficePageCount(destination), 3);
            break;
        case Check::WordOpens:
            // The word shows that the text arrived. The page count only has to reach 1, which
            // excludes the -1 of a failed open but allows a page flow that differs from the
            // source.
            EXPECT_TRUE(content.contains("zebra"));
            EXPECT_GE(OfficePageCount(destination), 1);
            break;
        case Check::Text:
            EXPECT_TRUE(content.contains("quokka") && content.contains("yak")) << content.left(200).toStdString();
            break;
        case Check::UnicodeText:
            EXPECT_TRUE(content.startsWith("\xff\xfe"));
            // Skips the two bytes of the byte order mark and counts code units, not bytes: 22
            // bytes of content give (22 - 2) / 2 = 10 units.
            EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(content.constData() + 2),
                                           (content.size() - 2) / 2)
                            .contains("quokka"));
            break;
        case Check::WebArchive: {
            EXPECT_TRUE(content.contains("MIME-Version: 1.0"));
            EXPECT_TRUE(content.contains("multipart/related"));
            const qsizetype part = content.indexOf("Content-Type: text/html");
            ASSERT_GE(part, 0);
            // The blank line after the part's headers is matched by four bytes, so + 4 lands on
            // the first byte of the body. The body ends at the next line starting with two
            // hyphens, which opens a boundary; base64 has no hyphen, so the body cannot contain
            // one. fromBase64 skips the line breaks inside it.
            const qsizetype body = content.indexOf("\r\n\r\n", part) + 4;
            const qsizetype end = content.indexOf("\r\n--", body);
            EXPECT_TRUE(QByteArray::fromBase64(content.mid(body, end - body)).contains("zebra"));
            break;
        }
        case Check::Pictures:
            EXPECT_TRUE(content.startsWith(c.magic)) << content.left(8).toHex().toStdString();
            ExpectPictureDocument(destination);
            break;
        }
    }

    // Converts the sample and checks the result. An ASSERT here ends only this function, so the
    // loops in the table tests go on with the next format. Rows with the same extension share one
    // destination, such as sample.txt for formats 2 and 3, so later rows also convert over an
    // existing file; a failed conversion returns before an older file could be checked in its
    // place.
    void ConvertAndCheck(const FormatCase &c)
    {
        SCOPED_TRACE(testing::PrintToString(c));
        const QString destination = folder.Path() + "out/sample" + c.extension;
        const ConversionOptions options = bed.Options(c.number);
        ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), destination, c.number, options), "");
        ExpectOutput(c, destination, options);
        // A successful conversion must leave no print file; the failure case, where it stays, is
        // tested further down.
        EXPECT_FALSE(QFileInfo::exists(dispatcher.PrintFileOf(destination))) << "print file left behind";
    }

    // Members are initialized in this order, and dispatcher takes its session, renderer and
    // settings from bed, so bed has to come first.
    OfficeTestBed &bed = OfficeTestBed::Get();
    ScratchFolder folder;
    DocumentDispatcher dispatcher{bed.Session(), bed.Renderer(), bed.Settings()};
};

const QByteArray kOle("\xd0\xcf\x11\xe0", 4);
const QByteArray kZip("PK\x03\x04", 4);

TEST_F(DispatcherIntegration, SavesEveryWordFormat)
{
    // The plain text rows carry no magic because such files have no signature; their words are
    // checked instead. The .doc and .dot rows share one signature, so there the page count adds
    // proof that the content survived.
    const FormatCase cases[] = {
        {0, ".doc", Check::WordPages, kOle},
        {1, ".dot", Check::WordPages, kOle},
        {-2, ".doc", Check::WordPages, kOle},
        {2, ".txt", Check::Text},
        {3, ".txt", Check::Text},
        {4, ".txt", Check::Text},
        {5, ".txt", Check::Text},
        {6, ".rtf", Check::WordPages, "{\\rtf"},
        {7, ".txt", Check::UnicodeText},
        {8, ".htm", Check::WordOpens},
        {9, ".mht", Check::WebArchive},
        {10, ".html", Check::WordOpens},
        {11, ".xml", Check::WordPages, "<?xml"},
        {12, ".docx", Check::WordPages, kZip},
        {13, ".docm", Check::WordPages, kZip},
        {14, ".dotx", Check::WordPages, kZip},
        {15, ".dotm", Check::WordPages, kZip},
    };
    for (const FormatCase &c : cases)
        ConvertAndCheck(c);
}

TEST_F(DispatcherIntegration, PrintsThroughGhostscriptIntoEveryPrintFormat)
{
    // The TIFF signature is given with an explicit length of 4 because it ends in a zero byte, at
    // which a plain string literal would be cut to three bytes.
    const FormatCase cases[] = {
        {-1, ".pdf", Check::Pdf},
        {-5, ".ps", Check::PostScript},
        {-15, ".ps", Check::PostScript},
        {-18, ".pxl", Check::Pxl},
        {-6, ".png", Check::PageImages, "\x89PNG"},
        {-7, ".jpg", Check::PageImages, "\xff\xd8\xff"},
        {-8, ".bmp", Check::PageImages, "BM"},
        {-9, ".pnm", Check::PageImages, "P1"},
        {-10, ".tif", Check::PageImages, QByteArray("II*\0", 4)},
        {-17, ".tif", Check::PageImages}, // raw G4 fax data, without a header
        {-11, ".pcx", Check::PageImages, "\x0a"},
        {-12, ".psd", Check::PageImages, "8BPS"},
    };
    for (const FormatCase &c : cases)
        ConvertAndCheck(c);
}

TEST_F(DispatcherIntegration, MakesPictureDocumentsWithOnePicturePerPage)
{
    const FormatCase cases[] = {
        {-13, ".doc", Check::Pictures, kOle},
        {-14, ".docx", Check::Pictures, kZip},
    };
    for (const FormatCase &c : cases) {
        ConvertAndCheck(c);
        const QString printFile = dispatcher.PrintFileOf(folder.Path() + "out/sample" + c.extension);
        EXPECT_FALSE(QFileInfo::exists(PageImagePath(printFile, 1))) << "page images left behind";
    }
    // The docx picture format is a real Word 2007 document, not a .doc under another name.
    EXPECT_TRUE(ReadZipEntry(folder.Path() + "out/sample.docx", "[Content_Types].xml").value
                    .contains("wordprocessingml.document.main"));
}

TEST_F(DispatcherIntegration, SavesWithEveryFileConverter)
{
    // The rows come from the office at run time, so the test covers whatever converters it offers.
    // An empty list fails, as the loop would otherwise pass without converting anything.
    const auto converters = bed.Session().Application()->FileConverters();
    ASSERT_TRUE(converters.Ok()) << converters.error.toStdString();
    ASSERT_FALSE(converters.value.isEmpty());
    for (const WordFileConverter &converter : converters.value) {
        if (!converter.canSave)
            continue;
        SCOPED_TRACE(converter.formatName.toStdString());
        const QString destination = folder.Path() + "out/sample." + converter.extensions;
        ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), destination, converter.saveFormat,
                                             bed.Options(converter.saveFormat)),
                  "");
        // QFileInfo reports size 0 for a file that does not exist, so this covers both a missing
        // and an empty output.
        EXPECT_GT(QFileInfo(destination).size(), 0);
        if (converter.extensions == "pdf")
            EXPECT_EQ(PdfPageCount(destination), 3);
    }
}

// EPS holds one page: Ghostscript refuses to put more into one file.
TEST_F(DispatcherIntegration, WritesOnePageAsEps)
{
    ConversionOptionsState state;
    state.pagesFromTo = true;
    state.pageFrom = 2;
    state.pageTo = 2;
    const QString destination = folder.Path() + "page.eps";
    ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), destination, -16, bed.Options(-16, state)), "");
    EXPECT_TRUE(FileStart(destination, 64).startsWith("%!PS-Adobe-3.0 EPSF-3.0"));
    EXPECT_EQ(GhostscriptPageCount(destination), 1);
}

TEST_F(DispatcherIntegration, PrintsOnlyTheChosenPages)
{
    ConversionOptionsState state;
    state.pagesFromTo = true;
    // Both ends of the range count, so pages 2 to 3 give 3 - 2 + 1 = 2 pages. The word quokka
    // stands on page 1 and must vanish, while yak stands on a later page and must stay.
    state.pageFrom = 2;
    state.pageTo = 3;
    const QString destination = folder.Path() + "pages.pdf";
    ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), destination, -1, bed.Options(-1, state)), "");
    EXPECT_EQ(PdfPageCount(destination), 2);
    EXPECT_FALSE(PdfText(destination).contains("quokka"));
    EXPECT_TRUE(PdfText(destination).contains("yak"));
}

TEST_F(DispatcherIntegration, KeepsTrackedChangesOnForMinusTwo)
{
    // Saved again as docx, the setting shows in the package's settings part.
    const auto trackedAfterResave = [this](const QString &document) {
        const QString docx = document + ".docx";
        EXPECT_EQ(dispatcher.ConvertDocument(document, docx, wdFormatXMLDocument, bed.Options(wdFormatXMLDocument)),
                  "");
        return ReadZipEntry(docx, "word/settings.xml").value.contains("<w:trackRevisions");
    };
    const QString tracked = folder.Path() + "tracked.doc";
    ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), tracked, -2, bed.Options(-2)), "");
    EXPECT_TRUE(trackedAfterResave(tracked));

    // The counterpart without the setting: it shows that the sample does not track changes by
    // itself, so the mark found above comes from -2.
    const QString plain = folder.Path() + "plain.doc";
    ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), plain, wdFormatDocument, bed.Options(wdFormatDocument)),
              "");
    EXPECT_FALSE(trackedAfterResave(plain));
}

TEST_F(DispatcherIntegration, RefusesToWriteOverTheSource)
{
    // The names differ only in case, so the comparison has to ignore case even where the file
    // system would keep two files.
    const QString source = folder.Path() + "Report.DOCX";
    QFile::copy(bed.SampleDocx(), source);
    EXPECT_EQ(dispatcher.ConvertDocument(source, folder.Path() + "report.docx", 12, bed.Options(12)),
              "Destination File Name can't be same as Source File Name");
    EXPECT_EQ(QFileInfo(source).size(), QFileInfo(bed.SampleDocx()).size());
}

TEST_F(DispatcherIntegration, CreatesAMissingDestinationFolder)
{
    const QString destination = folder.Path() + "new/deeper/sample.pdf";
    ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), destination, -1, bed.Options(-1)), "");
    EXPECT_EQ(PdfPageCount(destination), 3);
}

TEST_F(DispatcherIntegration, ConvertsFromABracketFreeCopy)
{
    const QString source = folder.Path() + "in/a[1].docx";
    QDir().mkpath(folder.Path() + "in");
    QFile::copy(bed.SampleDocx(), source);
    ASSERT_EQ(dispatcher.ConvertDocument(source, folder.Path() + "out/b[2].pdf", -1, bed.Options(-1)), "");
    // Square brackets in the destination name become round ones: b[2].pdf is written as b(2).pdf.
    EXPECT_EQ(PdfPageCount(folder.Path() + "out/b(2).pdf"), 3);
    EXPECT_FALSE(folder.Exists("out/b[2].pdf"));
    // The bracketed source stays, and its renamed copy must neither appear beside it nor remain in
    // the temporary folder.
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_FALSE(folder.Exists("in/a(1).docx"));
    EXPECT_TRUE(QDir(dispatcher.TemporaryFolder()).isEmpty()) << "temporary files left behind";
}

TEST_F(DispatcherIntegration, KeepsThePrintFileWhenGhostscriptFails)
{
    const QString destination = folder.Path() + "broken.pdf";
    // Built by hand to pass one Ghostscript argument naming a device that does not exist. Printing
    // still succeeds, so the failure falls in the step after the print file is made.
    const ConversionOptions options{{}, {{"-sDEVICE=nosuchdevice"}}};
    EXPECT_NE(dispatcher.ConvertDocument(bed.SampleDocx(), destination, -1, options), "");
    EXPECT_FALSE(QFileInfo::exists(destination));
    const QString printFile = dispatcher.PrintFileOf(destination);
    EXPECT_EQ(PdfPageCount(printFile), 3);
    // The kept print file holds the whole document, so it must lie below the system's temporary
    // folder, in a folder that neither group nor others may read. Masking with the two read bits
    // leaves an empty set when both are off.
    EXPECT_TRUE(QFileInfo(printFile).absolutePath().startsWith(QDir::tempPath()));
    EXPECT_EQ(QFileInfo(QFileInfo(printFile).absolutePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
}

TEST_F(DispatcherIntegration, ReadsDBaseSheetsThroughTheConverterHelper)
{
    const QString source = folder.Write("stock.dbf", DBaseTable());
    const QString destination = folder.Path() + "stock.txt";
    ASSERT_EQ(dispatcher.ConvertDocument(source, destination, 2, bed.Options(2)), "");
    const QByteArray text = FileStart(destination, 4096);
    EXPECT_TRUE(text.contains("Pineapple") && text.contains("Quince")) << text.toStdString();
    EXPECT_TRUE(QDir(dispatcher.TemporaryFolder()).isEmpty()) << "helper HTML left behind";
}

TEST_F(DispatcherIntegration, HelperFailureIsTheError)
{
    const QString source = folder.Write("broken.wk1", "not a sheet");
    const QString error = dispatcher.ConvertDocument(source, folder.Path() + "broken.txt", 2, bed.Options(2));
    EXPECT_TRUE(error.contains("error")) << error.toStdString();
    EXPECT_FALSE(folder.Exists("broken.txt"));
}

// A word processor that is never there: proves which routes need none.
class AbsentOfficeFactory : public WordApplicationFactory
{
public:
    // Counts each attempt before failing, so a test can tell a route that never asked for the
    // office from one that asked and was refused.
    WordResult<std::unique_ptr<WordApplication>> Create() override
    {
        ++creates;
        return WordResult<std::unique_ptr<WordApplication>>::Failure("no office here");
    }
    WordResult<WordCapabilities> Capabilities() override
    {
        return WordResult<WordCapabilities>::Failure("no office here");
    }
    int creates = 0;
};

TEST(DirectGhostscriptRoute, TurnsAPdfIntoPngPagesWithoutTheOffice)
{
    ScratchFolder folder;
    // Each showpage ends a page, so this file has two pages, which pdfwrite carries over into the
    // PDF used as the source.
    const QString postScript = folder.Write("two.ps", "%!PS\n/Helvetica findfont 20 scalefont setfont\n"
                                                      "72 720 moveto (One) show showpage\n"
                                                      "72 720 moveto (Two) show showpage\n");
    const QString pdf = folder.Path() + "two.pdf";
    ASSERT_EQ(RunAndCapture("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                   "-sOutputFile=" + pdf, postScript}, 60).value.exitCode, 0);

    AbsentOfficeFactory factory;
    GhostscriptRenderer renderer;
    OfficeSessionServices services;
    // The lambda holds the renderer by reference and may be called as long as the session lives.
    // The renderer and the factory are declared before the session and are therefore destroyed
    // after it.
    services.locateGhostscript = [&renderer] { return renderer.LocateGhostscript(); };
    OfficeSession session(factory, services);
    DispatcherSettings settings;
    settings.helperDir = QStringLiteral(QARVO_PROGRAM_DIR) + '/';
    DocumentDispatcher dispatcher(session, renderer, settings);
    const OutputFormatSettings outputSettings;

    const QString png = folder.Path() + "out/two.png";
    const ConversionOptions pngOptions{{}, outputSettings.GhostscriptOutputOf(-6)};
    ASSERT_EQ(dispatcher.ConvertDocument(pdf, png, -6, pngOptions), "");
    EXPECT_TRUE(FileStart(folder.Path() + "out/two-01.png").startsWith("\x89PNG"));
    EXPECT_TRUE(FileStart(folder.Path() + "out/two-02.png").startsWith("\x89PNG"));
    EXPECT_FALSE(folder.Exists("out/two-03.png"));
    EXPECT_EQ(factory.creates, 0);

    // A save format needs the word processor even for a PDF source.
    const QString error =
        dispatcher.ConvertDocument(pdf, folder.Path() + "out/two.rtf", 6, ConversionOptions{});
    EXPECT_TRUE(error.contains("no office here")) << error.toStdString();
    // A failed start, as any lost office, gets one more try.
    EXPECT_EQ(factory.creates, 2);
}

// Runs conversions with a plugin module written by the test itself. The second dispatcher is set
// to the program folder inside the scratch folder, which is where Convert puts plugin.bas.
class PluginMacroIntegration : public DispatcherIntegration
{
protected:
    // Writes the module, then converts with the macro option on and returns the error text. Each
    // call replaces plugin.bas, so the dispatcher must read the module at conversion time. A null
    // module writes no file; an empty one would still write it.
    QString Convert(const QString &module, int formatNumber, const QString &extension)
    {
        if (!module.isNull())
            folder.Write("program/plugin.bas", module.toUtf8());
        ConversionOptionsState state;
        state.runPluginMacro = true;
        return pluginDispatcher.ConvertDocument(bed.SampleDocx(), folder.Path() + "out/macro" + extension,
                                                formatNumber, bed.Options(formatNumber, state));
    }

    DocumentDispatcher pluginDispatcher{bed.Session(), bed.Renderer(), bed.Settings(folder.Path() + "program/")};
};

TEST_F(PluginMacroIntegration, BeforeConversionChangesTheDocument)
{
    // The mark goes in at the very start, directly before the first words of the sample.
    // AfterConversion does nothing but has to exist, as a module without it fails.
    const QString module = "Sub BeforeConversion\n"
                           "    Dim text As Object\n"
                           "    text = ThisComponent.getText()\n"
                           "    text.insertString(text.getStart(), \"MACROMARK \", False)\n"
                           "End Sub\n"
                           "Sub AfterConversion\n"
                           "End Sub\n";
    ASSERT_EQ(Convert(module, 2, ".txt"), "");
    EXPECT_TRUE(folder.Read("out/macro.txt").contains("MACROMARK First page of the quokka"));

    ASSERT_EQ(Convert(module, -1, ".pdf"), "");
    EXPECT_TRUE(PdfText(folder.Path() + "out/macro.pdf").contains("MACROMARK"));

    // The same module in VBA compatibility mode.
    ASSERT_EQ(Convert("Option VBASupport 1\n" + module, 2, ".txt"), "");
    EXPECT_TRUE(folder.Read("out/macro.txt").contains("MACROMARK First page of the quokka"));
}

TEST_F(PluginMacroIntegration, MacroFailuresNameTheMacro)
{
    // The rows fail in four ways: an error raised at run time, an index of 7 in an array that ends
    // at 1, a line that does not compile, and a missing AfterConversion.
    const struct
    {
        const char *module;
        int formatNumber;
        const char *extension;
        const char *macro;
    } cases[] = {
        {"Sub BeforeConversion\n    Error 5\nEnd Sub\nSub AfterConversion\nEnd Sub\n", 2, ".txt",
         "BeforeConversion"},
        {"Sub BeforeConversion\nEnd Sub\nSub AfterConversion\n    Dim a(1) As Integer\n    a(7) = 1\nEnd Sub\n",
         -1, ".pdf", "AfterConversion"},
        {"Sub BeforeConversion\n    If Then Else\nEnd Sub\nSub AfterConversion\nEnd Sub\n", 2, ".txt",
         "BeforeConversion"},
        {"Sub BeforeConversion\nEnd Sub\n", 12, ".docx", "AfterConversion"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        const QString error = Convert(c.module, c.formatNumber, c.extension);
        EXPECT_TRUE(error.contains(c.macro)) << error.toStdString();
    }
}

TEST_F(PluginMacroIntegration, MissingModuleFailsTheFile)
{
    // The null string leaves plugin.bas unwritten, and the error must name its full path.
    EXPECT_EQ(Convert(QString(), 2, ".txt"), folder.Path() + "program/plugin.bas is not existed");
    EXPECT_FALSE(folder.Exists("out/macro.txt"));
}

TEST_F(DispatcherIntegration, ShippedPluginExampleRuns)
{
    // Uses the base fixture's dispatcher, so the module comes from the folder in the bed's default
    // settings and not from one written here. A docx keeps its document properties in
    // docProps/core.xml, which is where the macro's text has to appear.
    ConversionOptionsState state;
    state.runPluginMacro = true;
    const QString destination = folder.Path() + "example.docx";
    ASSERT_EQ(dispatcher.ConvertDocument(bed.SampleDocx(), destination, 12, bed.Options(12, state)), "");
    EXPECT_TRUE(ReadZipEntry(destination, "docProps/core.xml").value.contains("Converted by Qarvo Document Converter COM"));
}

} // namespace
