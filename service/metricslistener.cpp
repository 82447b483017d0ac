/*
 * Runs a small HTTP server with the health and metrics routes beside the program's own work. Start
 * goes from the address to the access rule, the routes and the binding, and returns at the first
 * failure, before a thread exists.
 */
#include "service/metricslistener.h"

#include "service/healthroutes.h"
#include "service/httpservice.h"
#include "support/translation/translation.h"

#include <cerrno>
#include <cstring>

namespace {
// A health probe and a scrape at once, with room for a slow one.
constexpr int kListenerThreads = 4;
}

MetricsListener::MetricsListener(const ConversionMetrics &metrics, const OfficeRoster &offices)
    : m_metrics(metrics)
    , m_offices(offices)
{
    m_server.new_task_queue = [] { return new httplib::ThreadPool(kListenerThreads); };
    // A probe must reach this program, never another one on the same port.
    RefuseSharedPorts(m_server);
}

MetricsListener::~MetricsListener()
{
    // No thread means that Start never got as far as serving, so there is nothing to stop.
    if (!m_thread.joinable())
        return;
    m_server.stop();
    m_thread.join();
}

QString MetricsListener::Start(const QString &addressText, const QString &token)
{
    const Result<ListenAddress> address = ParseListenAddress(addressText);
    if (!address.Ok())
        return address.error;
    const Result<ServiceAccess> access = ServiceAccess::For(address.value, token);
    if (!access.Ok())
        return access.error;
    m_address = address.value;
    m_access = access.value;
    // The routes keep a reference to the access object, so they are given the member, which
    // outlives this call, and it is filled before the thread starts.
    AddHealthRoutes(m_server, m_access, m_metrics, m_offices);
    if (!m_server.bind_to_port(address.value.host.toStdString(), address.value.port))
        return Tr("Error, can't listen on %1 for /health and /metrics: %2")
            .arg(address.value.Text(), QString::fromLocal8Bit(strerror(errno)));
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    return QString();
}
