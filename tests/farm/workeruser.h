#pragma once

#include <QString>

class QProcess;

// Farm workers refuse to run as root, and CI runs the tests as root: there a
// worker is started as the unprivileged user "nobody" (its rights dropped in
// the child before the program starts), with the sandbox handed over to it
// so that it can read its settings and write its logs and outputs. Run as
// any other user, the worker is simply that user.
namespace WorkerUser {
bool TestsRunAsRoot();
// The user the worker runs as.
unsigned Id();
// Makes the process start as the worker user, with tree (recursively) its own.
void Prepare(QProcess &process, const QString &tree);
} // namespace WorkerUser
