/*
 * Keeps the list of running offices behind a mutex and reports its size to the metrics while the
 * lock is still held, so the last figure set matches the last change. The health check polls a
 * copy of the list.
 */
#include "core/metrics/officeroster.h"

#include <algorithm>

OfficeRoster::OfficeRoster(ConversionMetrics &metrics)
    : m_metrics(metrics)
{
}

void OfficeRoster::Started(const std::shared_ptr<OfficePulse> &office)
{
    const std::lock_guard lock(m_mutex);
    m_offices.push_back(office);
    m_metrics.SetOffices(int(m_offices.size()));
}

void OfficeRoster::Ended(const OfficePulse *office)
{
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_offices, [office](const std::shared_ptr<OfficePulse> &running) { return running.get() == office; });
    m_metrics.SetOffices(int(m_offices.size()));
}

void OfficeRoster::Restarted(OfficeRestartCause cause)
{
    m_metrics.OfficeRestarted(cause);
}

int OfficeRoster::Count() const
{
    const std::lock_guard lock(m_mutex);
    return int(m_offices.size());
}

QStringList OfficeRoster::Unanswered(std::chrono::milliseconds bound) const
{
    std::vector<std::shared_ptr<OfficePulse>> offices;
    {
        const std::lock_guard lock(m_mutex);
        // The copies share ownership: an office that ends meanwhile stays valid here, and waiting
        // for answers blocks neither Started nor Ended.
        offices = m_offices;
    }
    // One deadline covers all offices: with a bound of 5 s, three silent ones take about 5 s
    // together, not 15.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (const std::shared_ptr<OfficePulse> &office : offices)
        office->Ask();
    QStringList reasons;
    for (const std::shared_ptr<OfficePulse> &office : offices) {
        if (const QString reason = office->Answer(deadline); !reason.isEmpty())
            reasons << reason;
    }
    return reasons;
}
