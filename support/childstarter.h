#pragma once

#include <functional>
#include <sys/types.h>

// Runs start() on a thread that lives as long as the process and returns what
// it returned, with its errno; the caller waits meanwhile. A child's parent-death signal
// fires when the thread that started it ends, not the process: started
// from here, a child set to die with its parent dies exactly when this
// process does (a kill included), whichever thread asked for it and however
// long that thread lives. Starts are made one at a time.
pid_t OnChildStarterThread(const std::function<pid_t()> &start);
