/*
 * Carries a signal from its handler to the Qt event loop through a pipe: the handler writes a
 * byte, the notifier wakes the loop, and Interrupted is emitted there. The pipe is shared by the
 * whole process, so only one watcher may live at a time.
 */
#include "app/start/interruptwatcher.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};

void OnSignal(int signalNumber)
{
    const char byte = 1;
    // The pipe does not block, so a full one cannot hang the handler.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    // The next one is not caught: a user who presses Ctrl+C twice means it.
    ::signal(signalNumber, SIG_DFL);
}
} // namespace

InterruptWatcher::InterruptWatcher(QObject *parent)
    : QObject(parent)
{
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        while (::read(g_pipe[0], &byte, 1) > 0) {
        }
        Q_EMIT Interrupted();
    });
    // Installed last, when the pipe is ready.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

InterruptWatcher::~InterruptWatcher()
{
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (g_pipe[0] >= 0) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}
