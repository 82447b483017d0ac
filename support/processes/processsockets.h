#pragma once

#include <QStringList>

// The file names of the Unix domain sockets a running process has bound (a
// server's listening and accepted sockets), from /proc. Empty when the
// process is gone or not ours to look into.
QStringList BoundSocketFiles(qint64 processId);
