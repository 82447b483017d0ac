/*
 * Turns a dBase or Lotus sheet into HTML by running a helper program, then judges the run by its
 * printed text, its status and whether the HTML file exists.
 */
#include "core/convert/converterhelper.h"

#include "support/processes/processrunner.h"
#include "support/translation/translation.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

bool NeedsConverterHelper(const QString &source)
{
    static const QStringList extensions{"dbf", "wk1", "wk2", "wk3", "wk4"};
    return extensions.contains(QFileInfo(source).suffix().toLower());
}

QString ConverterHelperHtmlPath(const QString &folder, const QString &source)
{
    // Drops the last suffix only: "sales.2020.wk1" gives "sales.2020.htm".
    return folder + QFileInfo(source).completeBaseName() + QLatin1String(".htm");
}

QString ConverterHelper(const QString &helperProgram, const QString &source, const QString &htmlPath,
                        int timeoutSeconds)
{
    // A file left by an earlier run would otherwise pass the existence check below.
    QFile::remove(htmlPath);
    const Result<CapturedRun> run = RunAndCapture(
        helperProgram, {source, htmlPath, QStringLiteral("LOTUS32.CNV"), QStringLiteral("html32.cnv")},
        timeoutSeconds);
    // The helper's own message takes precedence over the run's error; the match is case-sensitive.
    const QString &text = run.value.text;
    if (text.contains(QLatin1String("error")))
        return text.trimmed();
    if (!run.Ok())
        return run.error;
    if (QFileInfo::exists(htmlPath))
        return {};
    if (text.isEmpty())
        return Tr("call word conversion dll error, can't create destination html file=%1").arg(htmlPath);
    return text;
}
