#include "support/files/applicationdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char kProductName[] = "Qarvo Document Converter COM";

// The install folders relative to the installed program's folder, from the
// build's install layout.
QString BesideProgram(const char *relativePath)
{
    return QDir::cleanPath(ApplicationDir() + QLatin1String(relativePath)) + '/';
}

QString UserDataDir()
{
    // XDG_DATA_HOME, else ~/.local/share.
    const QString dir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + '/' + kProductName + '/';
    QDir().mkpath(dir);
    return dir;
}
} // namespace

QString ApplicationDir()
{
    // The window module is found before the application object exists: then
    // from the running program's file, where Qt looks too.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                               : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

bool IsInstalledLayout()
{
    return QFileInfo(BesideProgram(QARVO_INSTALLED_RESOURCE_DIR)).isDir();
}

QString ResourceDir()
{
    return IsInstalledLayout() ? BesideProgram(QARVO_INSTALLED_RESOURCE_DIR) : ApplicationDir();
}

QString LocaleDir()
{
    return IsInstalledLayout() ? BesideProgram(QARVO_INSTALLED_LOCALE_DIR) : ApplicationDir() + "locale/";
}

QString HelperDir()
{
    return IsInstalledLayout() ? BesideProgram(QARVO_INSTALLED_HELPER_DIR) : ApplicationDir();
}

QString DataDir()
{
    // An installed program's folder is shared by every user, even when the
    // one running it (root) could write there.
    const QString programDir = ApplicationDir();
    if (!IsInstalledLayout() && QFileInfo(programDir).isWritable())
        return programDir;
    return UserDataDir();
}
