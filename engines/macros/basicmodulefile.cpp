/*
 * Splits an exported macro module into a name that is a usable identifier and the source without
 * its attribute lines.
 */
#include "engines/macros/basicmodulefile.h"

#include "support/text/textlib.h"

#include <QRegularExpression>

bool IsBasicIdentifier(const QString &text)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(text).hasMatch();
}

BasicModule ParseBasicModule(const QString &fileBaseName, const QString &text)
{
    static const QRegularExpression nameAttribute(QStringLiteral(R"re(^Attribute\s+VB_Name\s*=\s*"([^"]*)")re"),
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(QStringLiteral(R"(^Attribute\s+VB_)"),
                                              QRegularExpression::CaseInsensitiveOption);
    BasicModule module;
    QStringList kept;
    for (const QString &line : SplitLines(text)) {
        // The name is tried first because the general attribute pattern matches that line too. If
        // several lines give a name, the last one counts.
        if (const auto match = nameAttribute.match(line); match.hasMatch())
            module.name = match.captured(1);
        else if (!attribute.match(line).hasMatch())
            kept.append(line);
    }
    if (!IsBasicIdentifier(module.name))
        module.name = QString(fileBaseName).replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
    // A leading digit survives the replacement: "2-tools" becomes "2_tools" and then
    // "Module_2_tools".
    if (!IsBasicIdentifier(module.name))
        module.name = "Module_" + module.name;
    module.source = kept.join('\n');
    return module;
}

