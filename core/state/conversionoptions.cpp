#include "core/state/conversionoptions.h"

#include "core/state/formatgroups.h"

#include "support/processes/commandwords.h"
#include "support/text/textlib.h"
#include "support/translation/translation.h"

#include <QRegularExpression>

namespace {
std::optional<int> PageBound(bool pagesFromTo, int page)
{
    return pagesFromTo && page > 0 ? std::optional<int>(page) : std::nullopt;
}

// A block line ends at a line break, so a password goes in up to its first
// one: the rest would be read as options of its own ("runplugin").
void AppendPassword(QString &block, const char *key, const QString &password)
{
    const QString line = password.left(password.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
    if (!line.isEmpty())
        block += kCrLf + QLatin1String(key) + line;
}

// Value of "key=" whose line is preceded by CR LF; empty when absent or when
// no CR LF closes the value. The first occurrence wins.
QString ReadOptionValue(const QString &block, const QString &key)
{
    const QString marker = kCrLf + key + '=';
    const qsizetype start = block.indexOf(marker);
    if (start < 0)
        return QString();
    const qsizetype valueStart = start + marker.size();
    const qsizetype end = block.indexOf(kCrLf, valueStart);
    if (end < 0)
        return QString();
    return block.mid(valueStart, end - valueStart);
}

// True when CR LF is immediately followed by the flag text (a prefix test).
bool HasOptionFlag(const QString &block, const QString &flag)
{
    return block.contains(kCrLf + flag);
}

// The first line beginning with keyWithEquals, with every occurrence of
// keyWithEquals removed; empty when no line begins with it.
QString ReadOptionLine(const QString &block, const QString &keyWithEquals)
{
    for (const QString &line : SplitLines(block)) {
        if (line.startsWith(keyWithEquals))
            return QString(line).remove(keyWithEquals);
    }
    return QString();
}

enum class Number { Absent, Read, Malformed };

// An empty value is an absent one; a read value goes into target.
Number ReadNumber(const QString &text, int &target)
{
    if (text.isEmpty())
        return Number::Absent;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return Number::Malformed;
    target = value;
    return Number::Read;
}

QString ReadState(const QString &block, ConversionOptionsState &state)
{
    state.openPassword = ReadOptionValue(block, QStringLiteral("openpassword"));
    state.workbookProtectPassword = ReadOptionValue(block, QStringLiteral("workbookprotectpassword"));
    state.worksheetProtectPassword = ReadOptionValue(block, QStringLiteral("worksheetprotectpassword"));
    state.runPluginMacro = HasOptionFlag(block, QStringLiteral("runplugin"));
    state.pluginSave = HasOptionFlag(block, QStringLiteral("runpluginsave"));
    const QString delimiter = ReadOptionValue(block, QStringLiteral("textdelimit"));
    if (ReadNumber(delimiter, state.textDelimitedIndex) == Number::Malformed)
        return Tr("The text delimiter \"%1\" is not a whole number").arg(delimiter);
    const QString sheet = ReadOptionValue(block, QStringLiteral("sheetrangedelimit"));
    const Number sheetNumber = ReadNumber(sheet, state.appointedSheetNumber);
    if (sheetNumber == Number::Malformed)
        return Tr("'%1' is not a valid integer value").arg(sheet);
    state.appointedSheet = sheetNumber == Number::Read;
    for (auto [key, page] : {std::pair{"pagerangefromdelimit", &state.pageFrom},
                             std::pair{"pagerangetodelimit", &state.pageTo}}) {
        const QString text = ReadOptionValue(block, QLatin1String(key));
        const Number number = ReadNumber(text, *page);
        if (number == Number::Malformed)
            return Tr("The page range value \"%1\" is not a whole number").arg(text);
        state.pagesFromTo = state.pagesFromTo || number == Number::Read;
    }
    return {};
}

QString ReadGhostscript(const QString &block, GhostscriptOutput &output)
{
    output.deviceArguments = SplitCommandWords(ReadOptionLine(block, QStringLiteral("ghostscript=")));
    output.pageFilePattern = ReadOptionLine(block, QStringLiteral("filenameformat="));
    WatermarkStamp &stamp = output.watermark;
    stamp.text = ReadOptionLine(block, QStringLiteral("watermarkstring="));
    if (stamp.text.isEmpty())
        return {};
    stamp.fontName = ReadOptionLine(block, QStringLiteral("watermarkfontname="));
    stamp.fontSize = ReadOptionLine(block, QStringLiteral("watermarkfontsize="));
    const QString color = ReadOptionLine(block, QStringLiteral("watermarkfontcolor="));
    bool ok = false;
    stamp.fontColor = color.toInt(&ok);
    return ok ? QString() : Tr("'%1' is not a valid integer value").arg(color);
}
} // namespace

std::optional<int> ConversionOptionsState::FirstPage() const
{
    return PageBound(pagesFromTo, pageFrom);
}

std::optional<int> ConversionOptionsState::LastPage() const
{
    return PageBound(pagesFromTo, pageTo);
}

PdfClaim OutputClaim(const ConversionOptions &options, int formatNumber)
{
    // Only a file Ghostscript writes follows its arguments, only one the direct export writes its settings.
    if (formatNumber == kDirectPdfFormat)
        return options.directPdf.Claim();
    return IsGhostscriptFormat(formatNumber) ? options.ghostscript.pdfClaim : PdfClaim{};
}

QString BuildConversionOptions(const ConversionOptions &options)
{
    const ConversionOptionsState &state = options.state;
    QString block;
    AppendPassword(block, "openpassword=", state.openPassword);
    AppendPassword(block, "workbookprotectpassword=", state.workbookProtectPassword);
    AppendPassword(block, "worksheetprotectpassword=", state.worksheetProtectPassword);
    block += kCrLf + (state.runPluginMacro ? QStringLiteral("runplugin") : QString());
    block += kCrLf + (state.pluginSave ? QStringLiteral("runpluginsave") : QString());
    block += kCrLf + QStringLiteral("textdelimit=") + QString::number(state.textDelimitedIndex);
    block += kCrLf + GhostscriptOptionLines(options.ghostscript);
    if (state.appointedSheet)
        block += kCrLf + QStringLiteral("sheetrangedelimit=") + QString::number(state.appointedSheetNumber);
    if (const std::optional<int> first = state.FirstPage())
        block += kCrLf + QStringLiteral("pagerangefromdelimit=") + QString::number(*first);
    if (const std::optional<int> last = state.LastPage())
        block += kCrLf + QStringLiteral("pagerangetodelimit=") + QString::number(*last);
    block += kCrLf;
    return block;
}

QString GhostscriptOptionLines(const GhostscriptOutput &output)
{
    if (output.deviceArguments.isEmpty())
        return QString();
    QStringList lines{"ghostscript=" + JoinCommandWords(output.deviceArguments)};
    if (!output.pageFilePattern.isEmpty())
        lines << "filenameformat=" + output.pageFilePattern;
    const WatermarkStamp &stamp = output.watermark;
    if (!stamp.text.isEmpty())
        lines << "watermarkstring=" + stamp.text << "watermarkfontname=" + stamp.fontName
              << "watermarkfontsize=" + stamp.fontSize << "watermarkfontcolor=" + QString::number(stamp.fontColor);
    return lines.join(kCrLf);
}

Result<ConversionOptions> ReadConversionOptions(const QString &block)
{
    ConversionOptions options;
    QString error = ReadState(block, options.state);
    if (error.isEmpty())
        error = ReadGhostscript(block, options.ghostscript);
    if (!error.isEmpty())
        return Result<ConversionOptions>::Failure(error);
    return {options, {}};
}
