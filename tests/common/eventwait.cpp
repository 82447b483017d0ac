/*
 * Polls a condition every 10 ms inside a nested event loop, so the calling thread's other events
 * are handled meanwhile.
 */
#include "tests/common/eventwait.h"

#include <QEventLoop>
#include <QTimer>

bool RunEventsUntil(const std::function<bool()> &condition, std::chrono::milliseconds bound)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked again because the bound may have ended the loop.
    return condition();
}
