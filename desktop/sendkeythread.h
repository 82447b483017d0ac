#pragma once

#include "core/interfaces/dialogwatchdog.h"
#include "desktop/mumacro.h"
#include "desktop/windowcontrols.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The dialog watchdog: while a call into the word processor blocks, its own
// thread looks every 50 ms for a top-level window of another program that
// matches the watch, and answers the first one found with the watch's macro,
// once. It gives up after the watch's timeout. No event loop, no widgets: it
// may guard a call on any thread. Once a watch has ended it may watch again,
// on the same thread.
class TThreadSendKey : public DialogWatchdog
{
public:
    TThreadSendKey() = default;
    // Stops the thread and waits for it: at most until its current search or
    // macro ends.
    ~TThreadSendKey() override;
    TThreadSendKey(const TThreadSendKey &) = delete;
    TThreadSendKey &operator=(const TThreadSendKey &) = delete;

    // Starts looking; ignored while a watch is still under way.
    void Start(const DialogWatch &watch) override;
    // Ends the looking at the next poll, without playing; allowed at any time.
    void Stop() override;

    // Cleared by Stop and when the watchdog gives up without a window.
    bool Active() const { return m_active; }
    // Whether the watch has ended within the bound.
    bool WaitUntilEnded(std::chrono::milliseconds bound);
    // True once no watch is under way, waiting for that until the deadline.
    bool WaitUntilIdle(std::chrono::steady_clock::time_point deadline);

private:
    void Serve();
    void Execute();
    bool LeaveLoop(const WindowHandle &window, std::chrono::steady_clock::time_point start) const;

    DialogWatch m_watch;
    std::atomic<bool> m_active{true};
    std::atomic<bool> m_terminated{false};
    bool m_ended = false;
    bool m_watching = false; // started and not yet ended
    bool m_quit = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    AccessibleWindowTree m_tree;
    TMUMacro m_player{m_tree};
    std::thread m_thread;
};

// A TThreadSendKey for every guarded call, taken from those the factory
// keeps: a thread started for every call cost more than many a call.
DialogWatchdogFactory SendKeyThreadWatchdogs();
