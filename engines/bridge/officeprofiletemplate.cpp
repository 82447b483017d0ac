#include "engines/bridge/officeprofiletemplate.h"

#include "engines/bridge/officeinstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <filesystem>

namespace {

const QString kTemplatePrefix = QStringLiteral("office-profile-");

std::filesystem::path FileSystemPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Copies a folder with all it holds; false, with nothing left at to, on failure.
bool CopyFolder(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::copy(FileSystemPath(from), FileSystemPath(to), std::filesystem::copy_options::recursive,
                          error);
    if (error)
        QDir(to).removeRecursively();
    return !error;
}

// A sibling of folder that no other run picks.
QString UniqueSibling(const QString &folder, const char *purpose)
{
    return folder + '.' + purpose + '-' + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

OfficeProfileTemplate::OfficeProfileTemplate(QString folder)
    : m_folder(std::move(folder))
{
}

bool OfficeProfileTemplate::CopyTo(const QString &userFolder) const
{
    return !m_folder.isEmpty() && QFileInfo(m_folder).isDir() && CopyFolder(m_folder, userFolder);
}

void OfficeProfileTemplate::SaveFrom(const QString &userFolder) const
{
    if (m_folder.isEmpty())
        return;
    const QString parent = QFileInfo(m_folder).path();
    const QString staging = UniqueSibling(m_folder, "new");
    if (!QDir().mkpath(parent) || !CopyFolder(userFolder, staging))
        return;
    Discard();
    if (!QDir().rename(staging, m_folder))
        QDir(staging).removeRecursively(); // another run saved one first
    // Templates of an office that was updated or removed are of no more use.
    const QString name = QFileInfo(m_folder).fileName();
    for (const QString &other : QDir(parent).entryList({kTemplatePrefix + '*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!other.startsWith(name))
            QDir(parent + '/' + other).removeRecursively();
    }
}

void OfficeProfileTemplate::Discard() const
{
    if (m_folder.isEmpty() || !QFileInfo::exists(m_folder))
        return;
    // Renamed first, so no run copies a half-removed folder.
    const QString doomed = UniqueSibling(m_folder, "old");
    if (QDir().rename(m_folder, doomed))
        QDir(doomed).removeRecursively();
}

OfficeProfileTemplate InstalledOfficeProfileTemplate(const QByteArray &seed)
{
    return OfficeProfileTemplate(InstallationCachePath(kTemplatePrefix, seed));
}
