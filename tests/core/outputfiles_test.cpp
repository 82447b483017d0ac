/*
 * Checks how an output path and a printf-like page pattern make the names of page files, and when
 * EPS output gets a pattern of its own. The path functions replace the extension with the pattern
 * and then fill in page 1.
 */
#include "core/convert/outputfiles.h"

#include <gtest/gtest.h>

TEST(OutputFiles, PagePatternReplacesTheExtensionAndNamesPageOne)
{
    struct Case
    {
        const char *output;
        const char *pattern;
        const char *patternPath;
        const char *firstFile;
    };
    // A dot in a folder name does not count as an extension, and percent signs in the path stay as
    // they are: "/50%/x.png" with "-%02d.png" gives "/50%/x-01.png".
    const Case cases[] = {
        {"/out/report.png", "-%02d.png", "/out/report-%02d.png", "/out/report-01.png"},
        {"/out/report", "-%d.tif", "/out/report-%d.tif", "/out/report-1.tif"},
        {"/o.d/report", "_p%04d.tiff", "/o.d/report_p%04d.tiff", "/o.d/report_p0001.tiff"},
        {"/out/a.pdf", "", "/out/a.pdf", "/out/a.pdf"},
        {"/50%/x.png", "-%02d.png", "/50%/x-%02d.png", "/50%/x-01.png"},
        {"/%s%n/x.png", "%d.png", "/%s%n/x%d.png", "/%s%n/x1.png"},
        {"/out/x.png", "-%3d.png", "/out/x-%3d.png", "/out/x-  1.png"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(PatternOutputPath(c.output, c.pattern), c.patternPath);
        EXPECT_EQ(FirstOutputFile(c.output, c.pattern), c.firstFile);
    }
    // "%%" becomes one percent sign and "%-3d" pads 7 on the right to three places.
    EXPECT_EQ(FormatPageNumber("a%%b%-3dc", 7), "a%b7  c");
}

TEST(OutputFiles, EpsPagesAreNumberedAsPageImagesUnlessAPatternIsGiven)
{
    const QStringList eps{"-sDEVICE=eps2write", "-dLanguageLevel=2"};
    struct Case
    {
        const char *destination;
        GhostscriptOutput settings;
        const char *pattern;
    };
    // The last case holds the EPS device's name inside a title, which must not be taken for the
    // device argument.
    const Case cases[] = {
        {"/out/a.eps", {eps}, "-%02d.eps"},
        {"/out/a", {eps}, "-%02d.eps"},
        {"/out/a.png", {{"-sDEVICE=png16m"}, "-%02d.png"}, ""},
        {"/out/a.eps", {eps, "_%d.eps"}, ""},
        {"/out/a.eps", {{"-sDEVICE=pdfwrite", "-sTitle=-sDEVICE=eps2write2"}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.destination + c.settings.deviceArguments.join(' ').toStdString());
        EXPECT_EQ(EpsPagePattern(c.destination, c.settings), c.pattern);
    }
}
