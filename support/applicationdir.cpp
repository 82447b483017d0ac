/*
 * Finds the program's folder and the folder its writable files go to; both need the application
 * object to exist.
 */
#include "applicationdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char kProductName[] = "Qarvo Document Converter COM";
}

QString ApplicationDir()
{
    QString dir = QCoreApplication::applicationDirPath();
    // The root folder already ends in "/", so appending blindly would double it.
    if (!dir.endsWith('/'))
        dir += '/';
    return dir;
}

QString DataDir()
{
    const QString programDir = ApplicationDir();
    if (QFileInfo(programDir).isWritable())
        return programDir;
    const QString dir = QDir::homePath() + "/.local/share/" + kProductName + "/";
    QDir().mkpath(dir);
    return dir;
}
