#include "tests/farm/workeruser.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <grp.h>
#include <unistd.h>

namespace {
// "nobody" and "nogroup" on Debian.
constexpr uid_t kWorkerUser = 65534;
constexpr gid_t kWorkerGroup = 65534;

// Gives the tree, and whatever was laid in it since, to the worker user.
void HandOver(const QString &tree)
{
    ::lchown(QFile::encodeName(tree).constData(), kWorkerUser, kWorkerGroup);
    QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        ::lchown(QFile::encodeName(it.next()).constData(), kWorkerUser, kWorkerGroup);
}
} // namespace

bool WorkerUser::TestsRunAsRoot()
{
    return ::geteuid() == 0;
}

unsigned WorkerUser::Id()
{
    return TestsRunAsRoot() ? kWorkerUser : ::geteuid();
}

void WorkerUser::Prepare(QProcess &process, const QString &tree)
{
    if (!TestsRunAsRoot())
        return;
    HandOver(tree);
    process.setChildProcessModifier([] {
        // In the child, between fork and exec: system calls only.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kWorkerGroup) != 0 || ::setuid(kWorkerUser) != 0)
            ::_exit(126);
    });
}
