#include "app/commandline/consoleoutput.h"
#include "core/batch/batchjobs.h"

#include <clocale>
#include <gtest/gtest.h>

// The progress line never wraps: a source too long for the terminal loses
// its beginning, and the file's name is what stays in view.
TEST(ConsoleOutput, TheProgressLineFitsTheTerminal)
{
    // Wide characters are counted as the terminal draws them.
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
    struct Case
    {
        const char *source;
        int columns;
        const char *line;
    };
    const Case cases[] = {
        {"/in/a.doc", 79, "3 of 12: /in/a.doc"},
        {"/srv/share/department/quarterly/report.docx", 30, "3 of 12: ...rterly/report.docx"},
        {"/srv/share/department/quarterly/report.docx", 9, "3 of 12: "},
        {"/srv/share/department/quarterly/report.docx", 5, "3 of "},
        {"/in/报告报告报告.doc", 20, "3 of 12: ...报告.doc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        ConversionProgress progress;
        progress.number = 3;
        progress.count = 12;
        progress.source = QString::fromUtf8(c.source);
        EXPECT_EQ(ProgressLine(progress, c.columns), QString::fromUtf8(c.line));
    }
}
