#include "app/start/interruptedend.h"

#include "app/start/applicationcore.h"

#include <QCoreApplication>

namespace {
constexpr int kPollMilliseconds = 100;
} // namespace

InterruptedEnd::InterruptedEnd(ApplicationCore &core, std::function<bool()> idle, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_idle(std::move(idle))
{
    m_poll.setInterval(kPollMilliseconds);
    connect(&m_poll, &QTimer::timeout, this, &InterruptedEnd::StopOrQuit);
    connect(&m_interrupts, &InterruptWatcher::Interrupted, this, [this] {
        m_core.Watches().StopAllWatches();
        StopOrQuit();
        m_poll.start();
    });
}

void InterruptedEnd::StopOrQuit()
{
    // A batch of a call that was still waiting stops as it starts: its
    // call is answered with the files it left.
    if (m_core.Queue().IsBusy()) {
        m_core.Queue().RequestStopAll();
        return;
    }
    if (m_idle())
        QCoreApplication::quit();
}
