#pragma once

#include <httplib.h>

class ConversionMetrics;
class OfficeRoster;
class ServiceAccess;

// Adds GET /health and GET /metrics to a server, behind the same access
// rule as its other routes. /health answers 200 when every running office
// answered its liveness call within a second (an office busy converting
// answers it too), 503 with the reasons otherwise; it never starts an office
// or a conversion. /metrics answers the figures in the Prometheus text
// format. The objects must outlive the server.
void AddHealthRoutes(httplib::Server &server, const ServiceAccess &access, const ConversionMetrics &metrics,
                     const OfficeRoster &offices);

// Counts every answer of the server by its status code
// (qarvo_requests_total), refusals and /health and /metrics included.
void CountAnswers(httplib::Server &server, ConversionMetrics &metrics);
