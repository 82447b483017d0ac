#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryFile;

// Saves the bytes into a new file of the program's temporary folder, named
// after the template ("stamp-XXXXXX.ps"), readable by its owner only and
// removed with file. Returns an error text; file stays empty on failure.
QString SaveJobFile(const QString &nameTemplate, const QByteArray &bytes, std::unique_ptr<QTemporaryFile> &file);
