#pragma once

#include <QString>

// Only one process of a user runs the watches of a watch list: the window,
// the --no-window service and a command-line run would otherwise each
// convert every arriving file into the same output at the same time. The
// owner holds an advisory lock beside the run lock, named for the list's
// file, for as long as it lives.
class WatchOwnership
{
public:
    explicit WatchOwnership(const QString &watchListPath);
    ~WatchOwnership();
    WatchOwnership(const WatchOwnership &) = delete;
    WatchOwnership &operator=(const WatchOwnership &) = delete;

    // True when this process holds the watches, taking them now unless
    // another process of the user has them; an unusable lock file lets the
    // watches run.
    bool Take();

private:
    QString m_lockPath;
    int m_fd = -1;
    bool m_held = false;
};
