#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A private folder that lives as long as the test, with helpers to lay files.
class ScratchFolder
{
public:
    ScratchFolder();
    QString Path() const { return m_dir.path() + '/'; }
    // Writes a file (creating its folders) and returns its full path.
    QString Write(const QString &relativePath, const QByteArray &content) const;
    QByteArray Read(const QString &relativePath) const;
    bool Exists(const QString &relativePath) const;

private:
    QTemporaryDir m_dir;
};
