/*
 * Checks which folder InstanceLock::PrivateFallbackFolder picks for a given temporary folder: a
 * subfolder there named after the user's id, or DataDir() when what already stands at that path is
 * open to others, a link or another user's.
 */
#include "app/start/instancelock.h"
#include "support/files/applicationdir.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Without a runtime folder the run lock goes where no other user can hold or
// pre-create it.
TEST(InstanceLock, TheFallbackFolderIsPrivateToTheUser)
{
    const QString own = QStringLiteral("/qarvo-converter-%1").arg(::getuid());
    const QString dataDir = QDir::cleanPath(DataDir());
    struct Case
    {
        const char *what;
        std::function<void(const QString &folder)> before;
        bool usesTemp;
    };
    // mkdir takes the umask off the mode, so 0777 usually becomes 0755, which still lets others
    // in. As root the last case really hands the folder to another uid; otherwise chown is skipped
    // and the folder is accepted, hence the computed usesTemp.
    const Case cases[] = {
        {"made here, for this user alone", [](const QString &) {}, true},
        {"made before by this user", [](const QString &folder) { ::mkdir(QFile::encodeName(folder), 0700); }, true},
        {"open to others", [](const QString &folder) { ::mkdir(QFile::encodeName(folder), 0777); }, false},
        {"a link to another folder",
         [](const QString &folder) { EXPECT_EQ(::symlink("/tmp", QFile::encodeName(folder).constData()), 0); }, false},
        {"another user's",
         [](const QString &folder) {
             ::mkdir(QFile::encodeName(folder), 0700);
             // Only root can give a folder away; elsewhere the folder is this user's.
             if (::getuid() == 0)
                 EXPECT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
         },
         ::getuid() != 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder temp;
        const QString tempDir = QDir::cleanPath(temp.Path());
        c.before(tempDir + own);
        const QString folder = InstanceLock::PrivateFallbackFolder(tempDir);
        EXPECT_EQ(folder, c.usesTemp ? tempDir + own : dataDir);
        if (c.usesTemp) {
            struct stat status{};
            // lstat does not follow links, so the mode read is that of the folder itself.
            ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0700u);
        }
    }
}
