/*
 * Keeps a single-shot timer running while no call is pending; the first call stops it and the last
 * answer starts it again with the full interval.
 */
#include "automation/gracetime.h"

#include "automation/convertapplication.h"

GraceTime::GraceTime(ConvertApplication &object, std::chrono::milliseconds grace, QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(grace);
    connect(&m_timer, &QTimer::timeout, this, &GraceTime::Expired);
    connect(&object, &ConvertApplication::CallsStarted, &m_timer, &QTimer::stop);
    connect(&object, &ConvertApplication::CallsFinished, &m_timer, qOverload<>(&QTimer::start));
    // Calls may already be pending here; then CallsFinished starts the timer instead.
    if (object.PendingCalls() == 0)
        m_timer.start();
}
