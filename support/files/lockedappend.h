#pragma once

#include <QByteArray>
#include <QString>

// Appends bytes to a file (created when missing) under an advisory lock of
// the file itself (flock), so that lines of several processes never mix or
// get lost. Returns an error text, empty on success.
QString AppendLocked(const QString &path, const QByteArray &bytes);
