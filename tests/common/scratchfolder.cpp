/*
 * Wraps a temporary folder with file helpers that take paths relative to it.
 */
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

ScratchFolder::ScratchFolder()
{
    EXPECT_TRUE(m_dir.isValid());
}

QString ScratchFolder::Write(const QString &relativePath, const QByteArray &content) const
{
    const QString path = Path() + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that cannot be opened fails the test here, yet the path is still returned.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
    return path;
}

QByteArray ScratchFolder::Read(const QString &relativePath) const
{
    QFile file(Path() + relativePath);
    // A missing file and an empty one both read as empty; Exists tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ScratchFolder::Exists(const QString &relativePath) const
{
    return QFileInfo::exists(Path() + relativePath);
}
