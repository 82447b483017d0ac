/*
 * Decides whether a path lies inside one of the configured folders. Read stores each folder by its
 * real path; Refusal turns away relative paths and ".." steps, resolves what is left through
 * RealPlace and lets Holds compare real path with real path.
 */
#include "farm/farmroots.h"

#include "support/translation/translation.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The real path of the nearest part of path that exists, with the parts
// below it that do not exist yet.
QString RealPlace(const QString &path)
{
    QString existing = path;
    QString missing;
    while (!existing.isEmpty() && existing != QLatin1String("/")) {
        // The canonical path is empty when nothing exists there, and the last part then moves to
        // missing. With only /data present, /data/new/a.docx leaves /a.docx and then /new/a.docx
        // in missing, and the result is /data/new/a.docx.
        const QString real = QFileInfo(existing).canonicalFilePath();
        if (!real.isEmpty())
            return real + missing;
        const qsizetype slash = existing.lastIndexOf('/');
        missing.prepend(existing.mid(slash));
        existing = existing.left(slash);
    }
    return missing.isEmpty() ? QStringLiteral("/") : missing;
}
} // namespace

Result<FarmRoots> FarmRoots::Read(const QString &text)
{
    FarmRoots roots;
    for (const QString &entry : text.split(';', Qt::SkipEmptyParts)) {
        const QString folder = entry.trimmed();
        if (folder.isEmpty())
            continue;
        const QFileInfo info(folder);
        if (!info.isAbsolute() || !info.isDir())
            return {roots, Tr("the farm root %1 is no absolute path of a folder").arg(folder)};
        roots.m_folders << info.canonicalFilePath();
    }
    if (roots.m_folders.isEmpty())
        return {roots, Tr("no folder is named under \"Farm Roots\" in set.ini")};
    return {roots, QString()};
}

bool FarmRoots::Holds(const QString &realPath) const
{
    for (const QString &folder : m_folders) {
        // The added slash keeps /data from holding /database. The root folder needs its own case,
        // because "/" with a slash added would match no clean path.
        if (folder == QLatin1String("/") || realPath == folder || realPath.startsWith(folder + '/'))
            return true;
    }
    return false;
}

QString FarmRoots::Refusal(const QString &path) const
{
    if (!path.startsWith('/'))
        return Tr("%1 is no absolute path").arg(path);
    // Tested before cleanPath, which removes ".." by the text alone, though behind a link that
    // step leads elsewhere.
    if (path.split('/').contains(QStringLiteral("..")))
        return Tr("%1 goes through \"..\"").arg(path);
    const QString real = RealPlace(QDir::cleanPath(path));
    if (Holds(real))
        return QString();
    if (real != QDir::cleanPath(path))
        return Tr("%1 leads to %2, outside the folders of \"Farm Roots\"").arg(path, real);
    return Tr("%1 is outside the folders of \"Farm Roots\"").arg(path);
}
