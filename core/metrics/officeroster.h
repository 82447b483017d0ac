#pragma once

#include "core/metrics/conversionmetrics.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

// One running office as the health check sees it. Its liveness call must be
// one that a healthy office answers while it converts (and so holds its
// document lock), and a stopped or hung one does not.
class OfficePulse
{
public:
    virtual ~OfficePulse() = default;
    // Starts a liveness call, unless the last one is still waiting for its answer.
    virtual void Ask() = 0;
    // Waits for the answer until the deadline: empty when the office
    // answered, otherwise why it did not. Asks nothing itself.
    virtual QString Answer(std::chrono::steady_clock::time_point deadline) = 0;
};

// The offices running in this process, whichever worker started them, and
// what ended the ones that were replaced. Safe to use from any thread.
class OfficeRoster
{
public:
    explicit OfficeRoster(ConversionMetrics &metrics);

    void Started(const std::shared_ptr<OfficePulse> &office);
    void Ended(const OfficePulse *office);
    void Restarted(OfficeRestartCause cause);
    int Count() const;

    // Asks every running office at once: why those that did not answer
    // within bound did not; empty when all answered or none runs. Starts no
    // office and no conversion.
    QStringList Unanswered(std::chrono::milliseconds bound) const;

private:
    ConversionMetrics &m_metrics;
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<OfficePulse>> m_offices;
};
