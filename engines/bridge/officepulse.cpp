/*
 * Checks whether an office still answers, without blocking the one who asks beyond a deadline. Ask
 * starts Call on a thread of its own, Call stores the outcome and wakes the waiters, and Answer
 * returns that outcome or reports how long the call has been pending. The mutex guards the state
 * they share and is not held during the call to the office.
 */
#include "engines/bridge/officepulse.h"

#include "engines/bridge/unohelpers.h"
#include "support/translation/translation.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <thread>

UnoOfficePulse::UnoOfficePulse(css::uno::Reference<css::uno::XComponentContext> context, qint64 processId)
    : m_context(std::move(context))
    , m_processId(processId)
{
}

void UnoOfficePulse::Ask()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_inFlight)
            return;
        // Set before the thread starts, so an Answer right after Ask waits for this call instead
        // of returning the previous result.
        m_inFlight = true;
        m_askedAt = std::chrono::steady_clock::now();
    }
    // The detached thread holds a share of the pulse, which therefore outlives a call that hangs.
    // The object must be owned by a shared_ptr for this.
    std::thread([pulse = shared_from_this()] { pulse->Call(); }).detach();
}

void UnoOfficePulse::Call()
{
    QString error;
    try {
        // A name the context does not hold: the answer is an empty value.
        m_context->getValueByName("/qarvo-converter/liveness");
    } catch (const css::lang::DisposedException &) {
        error = Tr("The office (process %1) has ended").arg(m_processId);
    } catch (const css::uno::Exception &) {
        error = Tr("The office (process %1) failed its liveness call: %2").arg(m_processId).arg(DescribeCaughtException());
    }
    const std::lock_guard lock(m_mutex);
    m_inFlight = false;
    m_lastError = error;
    m_answered.notify_all();
}

QString UnoOfficePulse::Answer(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_mutex);
    if (m_answered.wait_until(lock, deadline, [this] { return !m_inFlight; }))
        return m_lastError;
    // Counted from the pending call's start, which may be an earlier Ask: asked at 0 and again at
    // 3000 ms, a wait ending at 5000 reports 5000.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_askedAt);
    return Tr("The office (process %1) has not answered its liveness call for %2 ms")
        .arg(m_processId)
        .arg(waited.count());
}
