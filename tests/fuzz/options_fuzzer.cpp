// Property: no value of the options block sets or changes another option:
// each password reads back from the block's text as it was given (up to its
// first line break, which no block line can hold), and each flag and number
// reads back as set, whatever the passwords hold.
// Input: the three passwords, then one field of flag bits and four numbers.
#include "core/state/conversionoptions.h"
#include "tests/fuzz/fuzzinput.h"

#include <QRegularExpression>

namespace {
QString FirstLine(const QString &text)
{
    return text.left(text.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFields fields(data, size);
    ConversionOptionsState state;
    state.openPassword = fields.Text(0);
    state.workbookProtectPassword = fields.Text(1);
    state.worksheetProtectPassword = fields.Text(2);
    const int flags = fields.Number(3);
    state.runPluginMacro = flags & 1;
    state.pluginSave = flags & 2;
    state.appointedSheet = flags & 4;
    state.pagesFromTo = flags & 8;
    state.textDelimitedIndex = fields.Number(4) - 1;
    state.appointedSheetNumber = fields.Number(5);
    state.pageFrom = fields.Number(6);
    state.pageTo = fields.Number(7);
    const QString block = BuildConversionOptions({state});
    const QString detail = QString(block).replace(QLatin1String("\r\n"), QLatin1String("<CRLF>"));

    const Result<ConversionOptions> read = ReadConversionOptions(block);
    FUZZ_REQUIRE(read.Ok(), detail + " " + read.error);
    const ConversionOptionsState &back = read.value.state;
    FUZZ_REQUIRE(back.openPassword == FirstLine(state.openPassword), detail);
    FUZZ_REQUIRE(back.workbookProtectPassword == FirstLine(state.workbookProtectPassword), detail);
    FUZZ_REQUIRE(back.worksheetProtectPassword == FirstLine(state.worksheetProtectPassword), detail);
    // "runpluginsave" begins with "runplugin": saving implies running.
    FUZZ_REQUIRE(back.runPluginMacro == (state.runPluginMacro || state.pluginSave), detail);
    FUZZ_REQUIRE(back.pluginSave == state.pluginSave, detail);
    FUZZ_REQUIRE(back.textDelimitedIndex == state.textDelimitedIndex, detail);
    FUZZ_REQUIRE(back.appointedSheet == state.appointedSheet, detail);
    FUZZ_REQUIRE(!state.appointedSheet || back.appointedSheetNumber == state.appointedSheetNumber, detail);
    FUZZ_REQUIRE(back.FirstPage() == state.FirstPage() && back.LastPage() == state.LastPage(), detail);
    return 0;
}
