/*
 * Runs the converter on awkward sources and checks its exit code, its console messages and the
 * files it leaves behind. Each test writes its sources below the work folder, converts them into
 * output folders of its own and then looks at the result. One sandbox serves the whole suite, so
 * only the folder names keep the tests apart. A new test needs source and output names that no
 * other test uses.
 */
#include "tests/common/documentfixtures.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Gives at most size bytes, and nothing when the file can't be opened, so a missing output shows
// up as a failed comparison with the expected first bytes.
QByteArray FileStart(const QString &path, int size)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

// Two pages, each with a line of text.
const QByteArray kTwoPageRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Lists one\\page Lists two\\par}";

// One sandbox for the suite: the office starts once per run, so the runs are
// few and each checks several things.
class PrintRouteFaults : public testing::Test
{
protected:
    // Runs once before the first test of the suite. The pointer lets the sandbox be built here and
    // not during static initialization.
    static void SetUpTestSuite() { s_sandbox = new ProgramSandbox; }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    static QString Work() { return s_sandbox->Work(); }
    // Takes a path relative to the work folder, while Work() gives the absolute form that the
    // command line and the expected messages need.
    static void Write(const QString &path, const QByteArray &content) { s_sandbox->Folder().Write("work/" + path, content); }

    static ProgramSandbox *s_sandbox;
};
ProgramSandbox *PrintRouteFaults::s_sandbox = nullptr;
} // namespace

// Ghostscript takes "%" in an output name for a page number; the runs of
// one batch go through the Ghostscript kept running between files.
TEST_F(PrintRouteFaults, APercentSignInANameIsANameOnEveryPrintFormat)
{
    Write("percent/100% complete.txt", kMeadowText);
    // This name holds a complete "%d": taken as a page number, it would turn the output for page 1
    // into "501 done." and the checks below would miss their file.
    Write("percent/50%d done.txt", kMeadowText);
    struct Case
    {
        int format;
        const char *extension;
        // Its length also decides how much of the output is read, so a short entry such as "%PDF"
        // compares four bytes only.
        QByteArray magic;
    };
    // Two of the formats write the same extension, so the output folder carries the format number
    // to keep their files apart. The hex escape "\x1B" ends at the percent sign, which is no hex
    // digit.
    const Case cases[] = {
        {-1, "pdf", "%PDF"}, {-5, "ps", "%!PS"}, {-15, "ps", "%!PS"}, {-18, "pxl", "\x1B%-12345X"},
        {-16, "eps", "%!PS-Adobe-3.0 EPSF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const QString out = Work() + QString("percent-out%1/").arg(c.format);
        const ProgramSandbox::Result result =
            s_sandbox->Run({QString("/f:%1").arg(c.format), "/d:" + out, Work() + "percent/*.txt"});
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        // The names keep their trailing dot, so one string serves both for the source, with "txt"
        // added, and for the output, with the extension of the case.
        for (const QString name : {"100% complete.", "50%d done."}) {
            const QString written = out + name + c.extension;
            EXPECT_EQ(FileStart(written, c.magic.size()), c.magic) << written.toStdString();
            EXPECT_TRUE(result.standardOutput.contains("successfully convert " + Work() + "percent/" + name +
                                                       "txt to " + written))
                << result.standardOutput.toStdString();
        }
        // Exactly one output for each source: a file written besides under an expanded name would
        // raise the count.
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2) << QDir(out).entryList().join(", ").toStdString();
    }
}

// The office would read PostScript as text and write out its code.
TEST_F(PrintRouteFaults, APostScriptSourceIsRefusedForWordFormatsAndTheDirectExport)
{
    Write("ps/report.ps", "%!PS\n/Helvetica findfont 24 scalefont setfont\n72 720 moveto (Report) show showpage\n");
    // The second source opens with the EPSF header and the first with a plain "%!PS", so both
    // kinds of PostScript have to be recognized.
    Write("ps/figure.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n"
                           "/Helvetica findfont 12 scalefont setfont 10 10 moveto (Figure) show\n");
    const std::pair<int, const char *> cases[] = {{12, "report.ps"}, {103, "report.ps"}, {0, "figure.eps"}};
    for (const auto &[format, name] : cases) {
        SCOPED_TRACE(format);
        const QString out = Work() + QString("ps-out%1/").arg(format);
        const QString source = Work() + "ps/" + name;
        const ProgramSandbox::Result result = s_sandbox->Run({QString("/f:%1").arg(format), "/d:" + out, source});
        EXPECT_EQ(result.exitCode, 1) << result.standardOutput.toStdString();
        EXPECT_TRUE(result.standardError.contains("Error, Can't convert " + source + "! Error Reason is a PostScript "
                                                  "file converts only to the formats that Ghostscript makes"))
            << result.standardError.toStdString();
        EXPECT_FALSE(result.standardOutput.contains("successfully convert"));
        // The list is also empty when the output folder was never made, so the check holds whether
        // or not a refused run creates it.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    }
}

// The office opens an empty file as a new, empty document of its kind.
TEST_F(PrintRouteFaults, AnEmptyWordDocumentIsAnError)
{
    Write("empty/blank.docx", "");
    Write("empty/full.rtf", kRhubarbRtf);
    const QString out = Work() + "empty-out/";
    // The pattern takes both files in one run, which shows what one bad source does to its
    // neighbour.
    const ProgramSandbox::Result result = s_sandbox->Run({"/f:-1", "/d:" + out, Work() + "empty/*.*"});
    // One failed source is enough for exit code 1, even though the other one is converted.
    EXPECT_EQ(result.exitCode, 1) << result.standardOutput.toStdString();
    EXPECT_TRUE(result.standardError.contains("Error, Can't convert " + Work() + "empty/blank.docx! Error Reason is " +
                                              "The file " + Work() + "empty/blank.docx is empty: it holds no docx "
                                              "document"))
        << result.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + "blank.pdf"));
    // The good document still has to arrive with its text: the empty one must not end the batch.
    EXPECT_TRUE(PdfText(out + "full.pdf").contains("rhubarb"));
}

// A destination written as page files is logged by the first of them.
TEST_F(PrintRouteFaults, PageFilesAreLoggedByAFileThatExists)
{
    Write("pages/Lists.rtf", kTwoPageRtf);
    const QString source = Work() + "pages/Lists.rtf";
    const std::pair<int, const char *> cases[] = {{-6, "png"}, {-16, "eps"}};
    for (const auto &[format, extension] : cases) {
        SCOPED_TRACE(format);
        const QString out = Work() + QString("pages-out%1/").arg(format);
        const ProgramSandbox::Result result = s_sandbox->Run({QString("/f:%1").arg(format), "/d:" + out, source});
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        // Page numbers are padded to two digits: page 1 of Lists.rtf becomes Lists-01.png for
        // format -6.
        const QString first = out + "Lists-01." + extension;
        // The line break belongs to the check: it makes the logged name end right after the
        // extension.
        EXPECT_TRUE(result.standardOutput.contains("successfully convert " + source + " to " + first + "\n"))
            << result.standardOutput.toStdString();
        EXPECT_TRUE(QFileInfo::exists(first));
        EXPECT_TRUE(QFileInfo::exists(out + "Lists-02." + extension));
        // The plain name has no file behind it, so a log line naming it would point nowhere.
        EXPECT_FALSE(QFileInfo::exists(out + "Lists." + extension));
    }
}

// Only a written output claims its name: a source that failed leaves it to the next.
TEST_F(PrintRouteFaults, AFailedSourceLeavesItsDestinationToTheNext)
{
    // The content starts with the signature of a zip file, the container of a docx, but nothing
    // usable follows, so this source fails without being empty.
    Write("claims/report.docx", "PK\x03\x04 damaged");
    Write("claims/report.txt", kMeadowText);
    const QString out = Work() + "claims-out/";
    // Both sources lead to report.pdf, so the text file can succeed only if the failed document
    // did not reserve that name.
    const ProgramSandbox::Result result = s_sandbox->Run({"/f:-1", "/d:" + out, Work() + "claims/report.*"});
    EXPECT_EQ(result.exitCode, 1) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains("Error, Can't convert " + Work() + "claims/report.docx!"))
        << result.standardError.toStdString();
    EXPECT_FALSE(result.standardError.contains("was already written")) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardOutput.contains("successfully convert " + Work() + "claims/report.txt to " + out +
                                               "report.pdf"))
        << result.standardOutput.toStdString();
    // The word comes from the text file, which proves which of the two sources filled the PDF.
    EXPECT_TRUE(PdfText(out + "report.pdf").contains("meadow"));
}
