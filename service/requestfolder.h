#pragma once

#include <QString>
#include <QTemporaryDir>

// The private folder of one service request (mode 0700, below the program's
// temporary folder): the uploaded document in "in/", what its conversion
// writes in "out/". Nothing a client sends names a path; the folder and
// everything in it go when the object does.
class RequestFolder
{
public:
    RequestFolder();

    bool IsValid() const { return m_valid; }
    // Each ends in "/".
    QString Path() const { return m_dir.path() + '/'; }
    QString InputFolder() const { return Path() + QStringLiteral("in/"); }
    QString OutputFolder() const { return Path() + QStringLiteral("out/"); }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// A client's file name as a safe name of a file in a folder of ours: its
// last path part, without control characters or leading dots, at most 200
// bytes of UTF-8 (its extension kept); "document" when nothing is left.
QString SafeBaseName(const QString &clientName);
