#pragma once

#include <QString>

// The machine-wide "one command-line run at a time" lock: an advisory lock on
// a file of the product's name in the user's runtime folder, held while the
// object lives. A second run waits until the first has released it.
class InstanceLock
{
public:
    // Blocks until the lock is taken; an unusable lock file means no lock.
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    static QString LockFilePath();
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
