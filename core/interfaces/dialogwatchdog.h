#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// What a dialog watchdog looks for and how it answers: a top-level window
// whose process, title or class and owner hold the given texts (an empty text
// is not tested), answered once with a window macro.
struct DialogWatch
{
    QString ownProcess;
    QString ownText;
    QString ownerProcess;
    QString ownerText;
    QString macro;
    unsigned timeoutMs = 2000;
    // Whether the program watched can show a window at all. When it cannot,
    // the watchdog searches nothing: a search asks every program on the
    // desktop's accessibility bus for its windows, every 50 ms.
    bool windowsShown = true;
    // Only windows of these processes (the offices this program started);
    // any process when empty.
    QList<qint64> processIds;
};

// Answers a dialog that the word processor shows while one of its calls
// blocks the main thread. Single use: one watchdog per guarded call.
class DialogWatchdog
{
public:
    virtual ~DialogWatchdog() = default;
    virtual void Start(const DialogWatch &watch) = 0;
    // Allowed at any time, also after the watchdog has given up.
    virtual void Stop() = 0;
};

// Watches nothing: for callers that answer no dialogs.
class IdleDialogWatchdog : public DialogWatchdog
{
public:
    void Start(const DialogWatch &) override {}
    void Stop() override {}
};

using DialogWatchdogFactory = std::function<std::unique_ptr<DialogWatchdog>()>;

inline DialogWatchdogFactory IdleDialogWatchdogs()
{
    return [] { return std::make_unique<IdleDialogWatchdog>(); };
}

// Keeps a watchdog running for the lifetime of a guarded call.
class GuardedCall
{
public:
    GuardedCall(const DialogWatchdogFactory &factory, const DialogWatch &watch)
        : m_watchdog(factory ? factory() : nullptr)
    {
        if (m_watchdog)
            m_watchdog->Start(watch);
    }
    ~GuardedCall()
    {
        if (m_watchdog)
            m_watchdog->Stop();
    }
    GuardedCall(const GuardedCall &) = delete;
    GuardedCall &operator=(const GuardedCall &) = delete;

private:
    std::unique_ptr<DialogWatchdog> m_watchdog;
};
