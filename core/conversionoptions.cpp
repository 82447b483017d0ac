/*
 * Writes one file's options as a block of text lines and reads single values back from it. Each
 * entry goes in with a CR LF in front, and one more closes the block, since ReadOptionValue needs
 * both to find where a value starts and ends. ReadOptionLine splits the block into lines instead.
 */
#include "core/conversionoptions.h"

#include "support/textlib.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// A block line ends at a line break, so a password goes in up to its first
// one: the rest would be read as options of its own ("runplugin").
void AppendPassword(QString &block, const char *key, const QString &password)
{
    // Without a line break indexOf gives -1, and left(-1) keeps the whole password.
    const QString line = password.left(password.indexOf(QRegularExpression(QStringLiteral("[\r\n]"))));
    if (!line.isEmpty())
        block += kCrLf + QLatin1String(key) + line;
}
} // namespace

QString BuildConversionOptions(const ConversionOptionsState &state, const QString &outputSettingsBlock)
{
    QString block;
    AppendPassword(block, "openpassword=", state.openPassword);
    AppendPassword(block, "workbookprotectpassword=", state.workbookProtectPassword);
    AppendPassword(block, "worksheetprotectpassword=", state.worksheetProtectPassword);
    block += kCrLf + (state.runPluginMacro ? QStringLiteral("runplugin") : QString());
    block += kCrLf + (state.pluginSave ? QStringLiteral("runpluginsave") : QString());
    block += kCrLf + QStringLiteral("textdelimit=") + QString::number(state.textDelimitedIndex);
    // Placed after the lines above, so for a key found in both, ReadOptionValue returns the value
    // from above.
    block += kCrLf + outputSettingsBlock;
    if (state.appointedSheet)
        block += kCrLf + QStringLiteral("sheetrangedelimit=") + QString::number(state.appointedSheetNumber);
    if (state.pagesFromTo) {
        // A bound of 0 or less writes no line: from 2 to 0 gives only "pagerangefromdelimit=2".
        if (state.pageFrom > 0)
            block += kCrLf + QStringLiteral("pagerangefromdelimit=") + QString::number(state.pageFrom);
        if (state.pageTo > 0)
            block += kCrLf + QStringLiteral("pagerangetodelimit=") + QString::number(state.pageTo);
    }
    block += kCrLf;
    return block;
}

QString ReadOptionValue(const QString &block, const QString &key)
{
    const QString marker = kCrLf + key + '=';
    const qsizetype start = block.indexOf(marker);
    if (start < 0)
        return QString();
    // For key "textdelimit" and a block starting with CR LF and "textdelimit=-1", the marker is 14
    // characters long, so the value starts at 14, ends at 16 and is "-1".
    const qsizetype valueStart = start + marker.size();
    const qsizetype end = block.indexOf(kCrLf, valueStart);
    if (end < 0)
        return QString();
    return block.mid(valueStart, end - valueStart);
}

bool HasOptionFlag(const QString &block, const QString &flag)
{
    return block.contains(kCrLf + flag);
}

QString ReadOptionLine(const QString &block, const QString &keyWithEquals)
{
    for (const QString &line : SplitLines(block)) {
        // The key is removed wherever it stands in the line: with "a=", the line "a=b a=c" gives
        // "b c".
        if (line.startsWith(keyWithEquals))
            return QString(line).remove(keyWithEquals);
    }
    return QString();
}
