/*
 * Loads the user's macro module into an open document and runs one of its two entry points,
 * handing back the first error text met.
 */
#include "core/convert/pluginmacros.h"

#include "core/interfaces/wordapplication.h"
#include "support/translation/translation.h"

#include <QFileInfo>

namespace {

QString ImportAndRun(WordDocument &document, const QString &modulePath, const QString &macro)
{
    // isFile also turns down a folder of that name.
    if (!QFileInfo(modulePath).isFile())
        return Tr("%1 is not existed").arg(modulePath);
    // The import is repeated for each macro, so AfterConversion does not depend on
    // BeforeConversion having run.
    if (const QString error = document.ImportMacroModule(modulePath); !error.isEmpty())
        return error;
    return document.RunMacro(macro);
}

} // namespace

QString PluginModulePath(const QString &programDir)
{
    return programDir + QLatin1String(kPluginModuleName);
}

QString RunBeforeConversion(WordDocument &document, const QString &modulePath)
{
    return ImportAndRun(document, modulePath, QStringLiteral("BeforeConversion"));
}

QString RunAfterConversion(WordDocument &document, const QString &modulePath)
{
    return ImportAndRun(document, modulePath, QStringLiteral("AfterConversion"));
}
