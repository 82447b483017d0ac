#pragma once

#include "core/metrics/officeroster.h"

#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>

// The liveness call of one office: a look-up in the office's component
// context, which the office's bridge threads answer without the office's
// document lock. A busy office answers it at once while a long document
// holds that lock, where a call through the desktop waits for the document;
// a stopped or hung process does not answer. Each call runs on a thread of
// its own, so the one who asks waits only as long as he chooses; a call
// that does not come back (a stopped office) is not repeated until it does,
// or until the office's end makes it fail.
class UnoOfficePulse : public OfficePulse, public std::enable_shared_from_this<UnoOfficePulse>
{
public:
    UnoOfficePulse(css::uno::Reference<css::uno::XComponentContext> context, qint64 processId);

    void Ask() override;
    QString Answer(std::chrono::steady_clock::time_point deadline) override;

private:
    void Call();

    const css::uno::Reference<css::uno::XComponentContext> m_context;
    const qint64 m_processId;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    bool m_inFlight = false;
    std::chrono::steady_clock::time_point m_askedAt;
    QString m_lastError;
};
