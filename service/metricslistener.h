#pragma once

#include "service/listenaddress.h"
#include "service/serviceaccess.h"

#include <QString>
#include <httplib.h>
#include <thread>

class ConversionMetrics;
class OfficeRoster;

// --metrics [ADDRESS:]PORT of the farm worker and the watch service: a
// listener with /health and /metrics alone, on a thread of its own, under
// the access rule of the conversion service (a token off loopback).
class MetricsListener
{
public:
    MetricsListener(const ConversionMetrics &metrics, const OfficeRoster &offices);
    // Stops listening and waits for the answers in hand.
    ~MetricsListener();
    MetricsListener(const MetricsListener &) = delete;
    MetricsListener &operator=(const MetricsListener &) = delete;

    // Reads the address, checks the access rule, binds and serves; the
    // error line when it cannot.
    QString Start(const QString &addressText, const QString &token);
    // Where it listens once started, "HOST:PORT".
    QString AddressText() const { return m_address.Text(); }

private:
    const ConversionMetrics &m_metrics;
    const OfficeRoster &m_offices;
    ListenAddress m_address;
    ServiceAccess m_access;
    httplib::Server m_server;
    std::thread m_thread;
};
