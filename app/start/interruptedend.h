#pragma once

#include "app/start/interruptwatcher.h"

#include <QObject>
#include <QTimer>
#include <functional>

class ApplicationCore;

// Ends a window or automation start on Ctrl+C or SIGTERM as a command-line
// run ends: the conversion in hand finishes its file and stops, every call
// still pending gets its answer, then the event loop quits, so the logs are
// saved and the temporary folder goes. A second signal ends it at once.
class InterruptedEnd : public QObject
{
    Q_OBJECT
public:
    // idle answers true once nothing but the queue is left to wait for.
    explicit InterruptedEnd(ApplicationCore &core, std::function<bool()> idle = [] { return true; },
                            QObject *parent = nullptr);

private:
    void StopOrQuit();

    ApplicationCore &m_core;
    std::function<bool()> m_idle;
    InterruptWatcher m_interrupts;
    QTimer m_poll;
};
