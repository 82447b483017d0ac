/*
 * Answers health probes and metric scrapes on whichever server it is given, and reports the status
 * of its answers to the metrics. Both routes check the token themselves, since a server such as
 * MetricsListener's has no handler in front that does. The handlers hold references, not copies,
 * and run on the server's threads.
 */
#include "service/healthroutes.h"

#include "core/metrics/conversionmetrics.h"
#include "core/metrics/officeroster.h"
#include "service/serviceaccess.h"
#include "support/translation/translation.h"

#include <QStringList>
#include <chrono>

namespace {
// What a load balancer waits for at most; a busy office answers in milliseconds.
constexpr auto kLivenessBound = std::chrono::seconds(1);
constexpr char kTextType[] = "text/plain; charset=utf-8";

// False, with the answer 401 given, when the request lacks the token.
bool Admitted(const ServiceAccess &access, const httplib::Request &request, httplib::Response &response)
{
    if (access.Admits(QByteArray::fromStdString(request.get_header_value("Authorization"))))
        return true;
    response.status = 401;
    response.set_header("WWW-Authenticate", "Bearer");
    response.set_content(Tr("This service needs its token: Authorization: Bearer TOKEN").toStdString() + '\n',
                         kTextType);
    return false;
}
} // namespace

void AddHealthRoutes(httplib::Server &server, const ServiceAccess &access, const ConversionMetrics &metrics,
                     const OfficeRoster &offices)
{
    server.Get("/health", [&access, &offices](const httplib::Request &request, httplib::Response &response) {
        if (!Admitted(access, request, response))
            return;
        const int running = offices.Count();
        // An empty list means 200; otherwise each reason becomes a line of the 503 answer.
        const QStringList reasons = offices.Unanswered(kLivenessBound);
        response.status = reasons.isEmpty() ? 200 : 503;
        const QString text = reasons.isEmpty() ? Tr("OK, %1 offices running, each answered").arg(running)
                                               : reasons.join('\n');
        // Keeps a cache on the way from answering a later probe with an old state.
        response.set_header("Cache-Control", "no-store");
        response.set_content(text.toStdString() + '\n', kTextType);
    });
    server.Get("/metrics", [&access, &metrics](const httplib::Request &request, httplib::Response &response) {
        if (!Admitted(access, request, response))
            return;
        // No status is set here: cpp-httplib sends 200 when a handler leaves it open.
        response.set_content(metrics.ExpositionText(), kExpositionContentType);
    });
}

void CountAnswers(httplib::Server &server, ConversionMetrics &metrics)
{
    // cpp-httplib calls the logger from its worker threads, so RequestAnswered has to bear calls
    // at the same time.
    server.set_logger(
        [&metrics](const httplib::Request &, const httplib::Response &response) { metrics.RequestAnswered(response.status); });
}
