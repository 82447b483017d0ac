/*
 * Checks the complete argument list for starting Ghostscript, both for a single conversion and for
 * a server that waits for jobs. A start description is combined with device arguments worked out
 * from the settings, and GhostscriptCommandOf splits the result into the visible command line and
 * the words meant for an argument file. The rows cover passwords, page patterns and differences
 * between Ghostscript versions. Only lists are compared, and no process is started.
 */
#include "postscript/ghostscript/ghostscriptarguments.h"
#include "postscript/settings/outputformatsettings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
struct CommandCase
{
    const char *name;
    OutputDevice device;
    std::function<void(OutputFormatSettings &)> edit;
    GhostscriptStart start; // without its device arguments, which come from the format and settings
    QStringList arguments;
    // The words that the "@" argument stands for. Passwords must appear here and not in arguments,
    // because other users can often see a process's command line.
    QStringList argumentFileWords;
};

void Unchanged(OutputFormatSettings &) {}

// Leaves the kind at its default, a run that ends by itself, which is why these rows expect
// "-dBATCH". The inputs keep their order: a stamp file has to come before the document, since
// Ghostscript runs its files one after another.
GhostscriptStart OneRun(const char *version, const QString &output, const QStringList &inputs)
{
    GhostscriptStart start;
    start.version = version;
    start.argumentFile = "/tmp/q/gs-1.args";
    start.outputFile = output;
    start.inputs = inputs;
    return start;
}

// A server must outlive its first input, so its rows expect "-dNOPROMPT" and no "-dBATCH". No
// output file is set, and the command names /dev/null in its place.
GhostscriptStart Server(const char *version)
{
    GhostscriptStart start;
    start.kind = GhostscriptStart::Kind::Server;
    start.version = version;
    start.argumentFile = "/tmp/q/gs-server-1/device.args";
    start.inputs = {"/tmp/q/gs-server-1/jobs.ps"};
    start.readableFolder = "/tmp/q/";
    // Given without a final slash, which the command adds: the permission reads
    // "/tmp/q/gs-server-1/" and so covers what lies in the folder.
    start.writableFolder = "/tmp/q/gs-server-1";
    // Reaches the PostScript side as the string QarvoJobEnd, defined by the "-s" switch.
    start.jobEnd = "JOB-END-1";
    return start;
}

// Shared by the PDF rows, so a changed default needs one edit here. Rows add the version switch
// before it and the encryption switches after it.
const QStringList kPdfDefault{"-sDEVICE=pdfwrite",          "-dPDFSETTINGS=/default", "-dCompatibilityLevel=1.4",
                              "-dAutoRotatePages=/PageByPage", "-r720",                 "-dEmbedAllFonts=true"};
} // namespace

// (format, settings, kind of start, version) -> the whole argument list, the
// device's words read from the argument file.
TEST(GhostscriptCommand, EveryWordOfAStartFromTheFormatAndSettings)
{
    // "-dNEWPDF=false" is expected only where both conditions meet: PDF output and version
    // 10.00.0. PDF on 10.02.1 goes without it, and so does PNG on 10.00.0. In the PNG row the
    // doubled percent sign of the folder is already escaped and must pass through unchanged,
    // beside the live "%02d".
    const CommandCase cases[] = {
        {"pdf from a stamped print file on 10.00", OutputDevice::PDF, Unchanged,
         OneRun("10.00.0", "/out/report.pdf", {"/tmp/q/stamp.ps", "/tmp/q/print.pdf"}),
         {"-dNOPAUSE", "-dBATCH", "-dSAFER", "@/tmp/q/gs-1.args", "-sOutputFile=/out/report.pdf", "/tmp/q/stamp.ps",
          "/tmp/q/print.pdf"},
         QStringList{"-dNEWPDF=false"} + kPdfDefault},
        {"pdf on 10.02 keeps the default interpreter", OutputDevice::PDF, Unchanged,
         OneRun("10.02.1", "/out/report.pdf", {"/in/report.pdf"}),
         {"-dNOPAUSE", "-dBATCH", "-dSAFER", "@/tmp/q/gs-1.args", "-sOutputFile=/out/report.pdf", "/in/report.pdf"},
         kPdfDefault},
        {"encrypted pdf: passwords only in the file", OutputDevice::PDF,
         [](OutputFormatSettings &s) {
             s.pdf.useSecurity = true;
             s.pdf.openPasswordEnabled = true;
             s.pdf.openPassword = "open me";
             s.pdf.changePassword = "owner";
         },
         OneRun("10.02.1", "/out/secret.pdf", {"/in/a.ps"}),
         {"-dNOPAUSE", "-dBATCH", "-dSAFER", "@/tmp/q/gs-1.args", "-sOutputFile=/out/secret.pdf", "/in/a.ps"},
         kPdfDefault + QStringList{"-dEncryptionR=2", "-dKeyLength=40", "-sUserPassword=open me",
                                   "-sOwnerPassword=owner", "-dPermissions=-28"}},
        {"png pages on 10.00 keep the new interpreter", OutputDevice::PNG, Unchanged,
         OneRun("10.00.0", "/out/50%%/report-%02d.png", {"/in/report.pdf"}),
         {"-dNOPAUSE", "-dBATCH", "-dSAFER", "@/tmp/q/gs-1.args", "-sOutputFile=/out/50%%/report-%02d.png",
          "/in/report.pdf"},
         {"-sDEVICE=png16m", "-r150"}},
        {"eps of unknown version", OutputDevice::EPS, Unchanged, OneRun("", "/out/a-%d.eps", {"/in/a.ps"}),
         {"-dNOPAUSE", "-dBATCH", "-dSAFER", "@/tmp/q/gs-1.args", "-sOutputFile=/out/a-%d.eps", "/in/a.ps"},
         {"-sDEVICE=eps2write", "-dLanguageLevel=2"}},
        {"pdf server on 10.00", OutputDevice::PDF, Unchanged, Server("10.00.0"),
         {"-dNOPAUSE", "-dNOPROMPT", "-dSAFER", "--permit-file-read=/tmp/q/*",
          "--permit-file-write=/tmp/q/gs-server-1/", "-sQarvoJobEnd=JOB-END-1", "@/tmp/q/gs-server-1/device.args",
          "-sOutputFile=/dev/null", "/tmp/q/gs-server-1/jobs.ps"},
         QStringList{"-dNEWPDF=false"} + kPdfDefault},
        {"fax server", OutputDevice::FAX, Unchanged, Server("10.00.0"),
         {"-dNOPAUSE", "-dNOPROMPT", "-dSAFER", "--permit-file-read=/tmp/q/*",
          "--permit-file-write=/tmp/q/gs-server-1/", "-sQarvoJobEnd=JOB-END-1", "@/tmp/q/gs-server-1/device.args",
          "-sOutputFile=/dev/null", "/tmp/q/gs-server-1/jobs.ps"},
         {"-sDEVICE=faxg4", "-r150"}},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.name);
        OutputFormatSettings settings;
        c.edit(settings);
        // The table is constant and its start descriptions lack device arguments, so a copy is
        // completed here.
        GhostscriptStart start = c.start;
        start.deviceArguments = GhostscriptDeviceArguments(c.device, settings);
        const GhostscriptCommand command = GhostscriptCommandOf(start);
        // The position of the "@" word counts. Ghostscript works through its arguments from left
        // to right, so the device has to be known before the input files are run.
        EXPECT_EQ(command.arguments, c.arguments);
        EXPECT_EQ(command.argumentFileWords, c.argumentFileWords);
    }
}

// Without device switches no argument file is named.
TEST(GhostscriptCommand, NoDeviceSwitchesNameNoArgumentFile)
{
    GhostscriptStart start;
    // The file name is set on purpose: its absence from the command must come from there being no
    // words to put in it. Naming a file that has no content to write could make Ghostscript fail
    // on opening it.
    start.argumentFile = "/tmp/q/gs-1.args";
    start.outputFile = "/out/a.pdf";
    start.inputs = {"/in/a.ps"};
    const GhostscriptCommand command = GhostscriptCommandOf(start);
    EXPECT_EQ(command.arguments, QStringList({"-dNOPAUSE", "-dBATCH", "-dSAFER", "-sOutputFile=/out/a.pdf", "/in/a.ps"}));
    EXPECT_TRUE(command.argumentFileWords.isEmpty());
}
