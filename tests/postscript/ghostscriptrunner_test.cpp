/*
 * Feeds literal strings to the text helpers around a Ghostscript run and compares the exact
 * results. Output names go through two steps that must fit together: GhostscriptOutputPath() turns
 * a plain path into a Ghostscript page pattern, and FormatPageNumber() turns such a pattern back
 * into the name of one page's file. The other helpers pick the error out of what Ghostscript
 * printed and write its arguments as a quoted file. Each table case stands alone, so cases can be
 * added in any order.
 */
#include "core/convert/outputfiles.h"
#include "postscript/ghostscript/ghostscriptrunner.h"

#include <gtest/gtest.h>

// The page pattern replaces the extension, and only the last one: "/out/a.b.png" with "-%d.png"
// becomes "/out/a.b-%d.png". A dot in a folder name is no extension, so "/out.d/report" just gets
// the pattern appended.
TEST(GhostscriptRunner, OutputPathDoublesPercentAndTakesThePagePattern)
{
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"/out/report.pdf", "", "/out/report.pdf"},
        {"/out/report.png", "-%02d.png", "/out/report-%02d.png"},
        {"/out/report", "-%02d.png", "/out/report-%02d.png"},
        {"/out.d/report", "%d.png", "/out.d/report%d.png"},
        {"/out/a.b.png", "-%d.png", "/out/a.b-%d.png"},
        {"/50%/r%d.pdf", "", "/50%%/r%%d.pdf"},
        {"/50%/r.png", "-%02d.png", "/50%%/r-%02d.png"},
    };
    // Percent signs are doubled in the path but not in the pattern, since Ghostscript reads a
    // single one in an output name as the start of a page number.
    for (const auto &[output, pattern, expected] : cases) {
        SCOPED_TRACE(output);
        EXPECT_EQ(GhostscriptOutputPath(output, pattern), QString(expected));
    }
}

// The way back from the pattern: "%04d" with page 1 gives "0001", and "%%" gives a single percent
// sign, so "/a%%d/r.pdf" holds no page number at all. A path without a pattern comes back as it
// is.
TEST(GhostscriptRunner, FirstPageFileOfAnOutputPath)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/out/report.pdf", "/out/report.pdf"},
        {"/out/report-%02d.png", "/out/report-01.png"},
        {"/out/%d.png", "/out/1.png"},
        {"/out/p%04d.tif", "/out/p0001.tif"},
        {"/50%%/r-%03d.png", "/50%/r-001.png"},
        {"/a%%d/r.pdf", "/a%d/r.pdf"},
    };
    for (const auto &[path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(FormatPageNumber(path, 1), QString(expected));
    }
}

// Two kinds of line count as errors: one that starts with "Error:", and one with "****" after at
// least one other character. The result is the rest of that line, leading blank included. The
// first line with something to say wins, whichever kind it is.
TEST(GhostscriptRunner, ErrorTextComesFromTheFirstErrorLine)
{
    const std::pair<const char *, const char *> cases[] = {
        {"GPL Ghostscript 10.0.0\r\nError: /syntaxerror in }\r\nmore\r\n", " /syntaxerror in }"},
        {"**** Warning: at the line start is no error\r\n", ""},
        {"   **** Error: broken file\r\nError: later\r\n", " Error: broken file"},
        {"x****y\r\n", "y"},
        {"Note: Error: in the middle\r\n", ""},
        {"Error:\r\n", ""},
        // A line that says nothing does not hide the error after it.
        {"Error:  \r\nError: /undefined\r\n", " /undefined"},
        {"   ****   \r\n   **** Error: broken\r\n", " Error: broken"},
        {"Error: first\r\n   **** second\r\n", " first"},
        {"Unknown device: nosuchdev\r\n", ""},
        {"", ""},
        // The notice of a repaired file (as gs 10 prints it on a PDF without
        // startxref, its request to the author worded as other versions do)
        // is no error; an error after it still is.
        {"Page 1\r\n\r\nThe following errors were encountered at least once while processing this file:\r\n"
         "\tno startxref token found\r\n\tPDF file was repaired\r\n\r\n"
         "   **** This file had errors that were repaired or ignored.\r\n"
         "   **** Please notify the author of the software that produced this\r\n"
         "   **** file that it does not conform to the published\r\n"
         "   **** PDF rules.\r\n\r\n",
         ""},
        {"   **** Please notify the author of the software that produced this file.\r\n"
         "   **** Error: after the notice\r\n",
         " Error: after the notice"},
        {"   **** This file had errors that were repaired or ignored.\r\n"
         "   **** The file was produced by: \r\n   **** >>>> Writer <<<<\r\n"
         "   **** Error: page 2 is broken\r\n",
         " Error: page 2 is broken"},
        // gs 10.00's former PDF interpreter words each repair as an error: with
        // pages drawn after them the file was repaired, with none it was not.
        {"   **** Error: Cannot find a 'startxref' anywhere in the file.\r\n"
         "               Output may be incorrect.\r\n"
         "   **** The file has been damaged.  This may have been caused\r\n"
         "Processing pages 1 through 1.\r\nPage 1\r\n\r\n"
         "   **** This file had errors that were repaired or ignored.\r\n\r\n"
         "   **** Warning: You are using the legacy PDF interpreter (-dNEWPDF=false) which is now deprecated and "
         "unsupported\r\n",
         ""},
        {"   **** Error: Cannot find a 'startxref' anywhere in the file.\r\n"
         "   No pages will be processed (FirstPage > LastPage).\r\n\r\n"
         "   **** This file had errors that were repaired or ignored.\r\n",
         " Error: Cannot find a 'startxref' anywhere in the file."},
        {"Processing pages 1 through 1.\r\nPage 1\r\n"
         "   **** This file had errors that were repaired or ignored.\r\nError: /ioerror in --showpage--\r\n",
         " /ioerror in --showpage--"},
    };
    // The output is the trace because several cases expect the same empty text, which alone would
    // not tell them apart.
    for (const auto &[output, expected] : cases) {
        SCOPED_TRACE(output);
        EXPECT_EQ(GhostscriptErrorText(output), QString(expected));
    }
}

TEST(GhostscriptRunner, ArgumentFileQuotesEveryWord)
{
    EXPECT_EQ(GhostscriptArgumentFile({"-sDEVICE=pdfwrite", "-sUserPassword=a b\"c", "-sOwnerPassword=x\\"}),
              QByteArray("\"-sDEVICE=pdfwrite\"\n"
                         "\"-sUserPassword=a b\\\"c\"\n"
                         "\"-sOwnerPassword=x\\\\\n\"\n"));
}
