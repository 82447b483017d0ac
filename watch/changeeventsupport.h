#pragma once

#include <QString>

// True when the folder lies on a file system whose changes the system does
// not report as events, because they may be made by another machine (NFS,
// SMB/CIFS, 9P, FUSE mounts such as sshfs, AFS, Ceph). Such folders are
// polled. A folder that does not exist yet is judged by its nearest
// existing parent.
bool LacksChangeEvents(const QString &folder);
