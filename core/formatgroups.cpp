/*
 * Sorts format numbers and source paths into the groups that decide how a file is produced.
 */
#include "core/formatgroups.h"

#include <QFileInfo>
#include <QStringList>

bool IsGhostscriptFormat(int formatNumber)
{
    // The gaps are deliberate: -2 is a Word save, and -13 and -14 are picture documents.
    return formatNumber == -1 || (formatNumber <= -5 && formatNumber >= -12)
        || (formatNumber <= -15 && formatNumber >= -18);
}

bool IsPictureDocumentFormat(int formatNumber)
{
    return formatNumber == -13 || formatNumber == -14;
}

bool IsPrintFormat(int formatNumber)
{
    return IsGhostscriptFormat(formatNumber) || IsPictureDocumentFormat(formatNumber);
}

bool IsPrintFileSource(const QString &path)
{
    // Suffixes are compared in lower case, so "A.PDF" matches too.
    static const QStringList extensions{"ps", "pdf", "ps2", "eps", "prn"};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

bool IsPostScriptSource(const QString &path)
{
    return IsPrintFileSource(path) && QFileInfo(path).suffix().toLower() != QLatin1String("pdf");
}
