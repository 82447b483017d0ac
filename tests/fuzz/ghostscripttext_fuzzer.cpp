// Property: Ghostscript's output is never read as a success when it reports
// an error, and its error text is one line of that output: an output with an
// "Error:" line that says something and no "****" notice gives a non-empty
// error text, and the text never holds a line break.
// Input: the captured output.
#include "postscript/ghostscript/ghostscriptrunner.h"
#include "support/text/textlib.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString output = FuzzFields(data, size).Text(0);
    const QString error = GhostscriptErrorText(output);
    FUZZ_REQUIRE(!error.contains(u'\r') && !error.contains(u'\n'), output);
    bool reportsError = false;
    for (const QString &line : SplitLines(output))
        reportsError = reportsError || (line.startsWith(QLatin1String("Error:")) && !line.mid(6).trimmed().isEmpty());
    if (reportsError && !output.contains(QLatin1String("****")))
        FUZZ_REQUIRE(!error.trimmed().isEmpty(), output);
    return 0;
}
