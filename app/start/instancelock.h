#pragma once

#include <QString>
#include <functional>

// The "one command-line run at a time" lock of a user: an advisory lock on
// a file of the product's name in the user's runtime folder, held while the
// object lives. A second run waits until the first has released it.
class InstanceLock
{
public:
    // Blocks until the lock is taken, calling waiting first when another run
    // holds it; an unusable lock file means no lock.
    explicit InstanceLock(const std::function<void()> &waiting = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    static QString LockFilePath();
    // Where the lock goes without a runtime folder: a folder of tempDir that
    // only this user can enter, or, when another user made that one (or
    // opened it to others), the user's data folder.
    static QString PrivateFallbackFolder(const QString &tempDir);
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
