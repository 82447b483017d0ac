#pragma once

#include "service/listenaddress.h"
#include "service/serviceaccess.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <httplib.h>
#include <thread>

class ConversionService;

struct HttpServiceSettings
{
    ListenAddress address;
    ServiceAccess access;
    qint64 maxUploadBytes = 100 * 1024 * 1024;
    // Connections served side by side: those converting, those waiting and
    // those being refused.
    int connections = 8;
    // The longest a request waits for its answer: every conversion ahead of
    // it in its office's share ran into both of its bounds twice.
    std::chrono::seconds answerBound{3600};
    // GET /formats, made once from the destination format list.
    QByteArray formatsJson;
};

// The HTTP side of the conversion service, on cpp-httplib: it parses the
// requests and multipart bodies, serves each connection on a thread of its
// pool, and hands each conversion to the ConversionService on that
// object's thread by a queued call. Routes: POST /convert, GET /formats;
// other modules add theirs through Routes() before Start().
class HttpService
{
public:
    HttpService(HttpServiceSettings settings, ConversionService &conversions);
    // Stops listening and waits for the requests in hand (their answers come
    // from the conversion service's thread, which must keep running).
    ~HttpService();
    HttpService(const HttpService &) = delete;
    HttpService &operator=(const HttpService &) = delete;

    httplib::Server &Routes() { return m_server; }
    // Binds the address and serves on a thread of its own; the error text
    // when the address cannot be bound.
    QString Start();
    // No new connection is taken; whenStopped runs (on the listening thread)
    // once the requests in hand are answered.
    void Stop();
    void SetWhenStopped(std::function<void()> whenStopped) { m_whenStopped = std::move(whenStopped); }

private:
    void Convert(const httplib::Request &request, httplib::Response &response, const httplib::ContentReader &reader);
    bool Admitted(const httplib::Request &request, httplib::Response &response) const;

    HttpServiceSettings m_settings;
    ConversionService &m_conversions;
    httplib::Server m_server;
    std::thread m_listener;
    std::function<void()> m_whenStopped;
};

// The server binds its port alone: a port another program listens on is
// refused, never shared with it (and its connections with it).
void RefuseSharedPorts(httplib::Server &server);

// {"error": "..."} with the code, for every refusal.
void AnswerError(httplib::Response &response, int status, const QString &error);
