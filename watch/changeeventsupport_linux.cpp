#include "watch/changeeventsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/vfs.h>

namespace {
// statfs f_type values of the network and user-space file systems.
constexpr unsigned long kRemoteFileSystems[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x01021997, // 9P
    0x65735546, // FUSE
    0x5346414F, // AFS
    0x00C36400, // Ceph
};

QString NearestExistingFolder(QString folder)
{
    while (!QFileInfo::exists(folder) && !QDir(folder).isRoot() && !folder.isEmpty())
        folder = QFileInfo(QDir::cleanPath(folder)).path();
    return folder;
}
} // namespace

bool LacksChangeEvents(const QString &folder)
{
    struct statfs info {};
    if (::statfs(QFile::encodeName(NearestExistingFolder(folder)).constData(), &info) != 0)
        return false;
    for (const unsigned long type : kRemoteFileSystems) {
        if ((static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul) == type)
            return true;
    }
    return false;
}
