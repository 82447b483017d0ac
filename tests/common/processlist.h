#pragma once

#include <QByteArray>
#include <QList>

// Alive and not a zombie waiting to be reaped.
bool ProcessRunning(qint64 pid);

// The living processes of this name (as /proc/PID/stat gives it) whose parent
// is the given process.
QList<qint64> ChildProcesses(qint64 parent, const QByteArray &name);
