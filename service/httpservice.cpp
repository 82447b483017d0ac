/*
 * Takes a document over HTTP, has it converted on another thread and streams the result back. A
 * request passes the token check first; then Convert reads the form into a RequestFolder, queues
 * the conversion and blocks its pool thread until the outcome comes, the client leaves or the time
 * runs out. The two threads meet in a PendingOutcome, and the folder is held by shared pointers,
 * so it lasts as long as the slower of them needs it.
 */
#include "service/httpservice.h"

#include "service/answerfile.h"
#include "service/conversionservice.h"
#include "service/formupload.h"
#include "service/peersocket.h"
#include "service/requestfolder.h"
#include "support/files/programtempfolder.h"
#include "support/translation/translation.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace {
// How often a handler waiting for its conversion looks whether its client is still there.
constexpr auto kPeerCheckInterval = std::chrono::milliseconds(200);
// Multipart framing and the text fields, beside the file itself.
constexpr qint64 kFormOverheadBytes = 2 * 1024 * 1024;
constexpr qint64 kReadChunkBytes = 256 * 1024;
constexpr auto kListenStartBound = std::chrono::seconds(10);
constexpr auto kListenStartPoll = std::chrono::milliseconds(5);

// The outcome handed from the conversion service's thread to the waiting handler.
struct PendingOutcome
{
    std::mutex mutex;
    std::condition_variable ready;
    std::optional<ServiceOutcome> outcome;

    // Runs on the conversion service's thread. The value is stored under the mutex before the
    // wake-up, so the handler can't miss it between its check and its wait.
    void Set(const ServiceOutcome &value)
    {
        const std::lock_guard lock(mutex);
        outcome = value;
        ready.notify_all();
    }
};

// A missing header reads as 0 and passes the early size checks; FormUpload still bounds such a
// body as it arrives.
qint64 ContentLength(const httplib::Request &request)
{
    return qint64(request.get_header_value<uint64_t>("Content-Length"));
}

void AnswerTooLarge(httplib::Response &response, qint64 maxBytes)
{
    AnswerError(response, 413, Tr("the document is larger than %1 MB (\"Service Max Upload Megabytes\")")
                                   .arg(maxBytes / (1024 * 1024)));
}

// A refusal sent before the body was read leaves the rest of it on the
// connection: it is closed after the answer.
void CloseAfterAnswer(httplib::Response &response)
{
    response.set_header("Connection", "close");
}

// Streams the file, and lets the folder go once the answer is sent.
void AnswerWithFile(httplib::Response &response, const AnswerFile &answer, std::shared_ptr<RequestFolder> folder)
{
    auto file = std::make_shared<QFile>(answer.path);
    if (!file->open(QIODevice::ReadOnly)) {
        AnswerError(response, 500, Tr("Can't read %1: %2").arg(answer.name, file->errorString()));
        return;
    }
    response.status = 200;
    response.set_header("Content-Disposition", AttachmentDisposition(answer.name).toStdString());
    response.set_content_provider(
        size_t(file->size()), answer.contentType.toStdString(),
        [file](size_t offset, size_t length, httplib::DataSink &sink) {
            // Called again with a new offset until the whole length is sent, so a file of 600 KiB
            // goes out as 256, 256 and 88 KiB at most per call. Returning false, on a failed seek,
            // an empty read or a lost client, breaks the answer off.
            if (!file->seek(qint64(offset)))
                return false;
            const QByteArray chunk = file->read(qMin(qint64(length), kReadChunkBytes));
            return !chunk.isEmpty() && sink.write(chunk.constData(), size_t(chunk.size()));
        },
        [file, folder](bool) mutable {
            // The file is closed before the folder that holds it is let go.
            file.reset();
            folder.reset();
        });
}
} // namespace

void RefuseSharedPorts(httplib::Server &server)
{
    // cpp-httplib's default adds SO_REUSEPORT, with which a second listener
    // would share the port of a running one instead of being refused.
    server.set_socket_options([](socket_t socket) {
        // SO_REUSEADDR alone still lets a restarted service bind while old connections of the port
        // linger in TIME_WAIT.
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
}

void AnswerError(httplib::Response &response, int status, const QString &error)
{
    response.status = status;
    const QJsonObject body{{QStringLiteral("error"), error}};
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

HttpService::HttpService(HttpServiceSettings settings, ConversionService &conversions)
    : m_settings(std::move(settings))
    , m_conversions(conversions)
{
    // A setting of 0 or less still gives one thread. A request waiting for its conversion occupies
    // its thread, so this also bounds how many can wait here at once.
    const auto connections = size_t(qMax(1, m_settings.connections));
    m_server.new_task_queue = [connections] { return new httplib::ThreadPool(connections); };
    RefuseSharedPorts(m_server);
    // With the default upload limit this is 100 + 2 = 102 MiB for the whole body.
    m_server.set_payload_max_length(size_t(m_settings.maxUploadBytes + kFormOverheadBytes));
    // Runs before the routes, also those other modules add through Routes(). Unhandled lets the
    // routing go on, Handled sends the refusal as it stands.
    m_server.set_pre_routing_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (Admitted(request, response))
            return httplib::Server::HandlerResponse::Unhandled;
        CloseAfterAnswer(response);
        return httplib::Server::HandlerResponse::Handled;
    });
    // A client that asks before it sends its body is refused before it sends it.
    m_server.set_expect_100_continue_handler([this](const httplib::Request &request, httplib::Response &response) {
        if (!Admitted(request, response))
            return 401;
        if (ContentLength(request) > m_settings.maxUploadBytes + kFormOverheadBytes) {
            AnswerTooLarge(response, m_settings.maxUploadBytes);
            return 413;
        }
        return 100;
    });
    m_server.Post("/convert", [this](const httplib::Request &request, httplib::Response &response,
                                     const httplib::ContentReader &reader) { Convert(request, response, reader); });
    m_server.Get("/formats", [this](const httplib::Request &, httplib::Response &response) {
        response.set_content(m_settings.formatsJson.toStdString(), "application/json");
    });
}

HttpService::~HttpService()
{
    // The listening thread uses this object's members, so it must have ended before they are
    // destroyed. It is not joinable when Start was never called or could not bind.
    Stop();
    if (m_listener.joinable())
        m_listener.join();
}

bool HttpService::Admitted(const httplib::Request &request, httplib::Response &response) const
{
    if (m_settings.access.Admits(QByteArray::fromStdString(request.get_header_value("Authorization"))))
        return true;
    response.set_header("WWW-Authenticate", "Bearer");
    AnswerError(response, 401, Tr("the request needs \"Authorization: Bearer\" with the service's token"));
    return false;
}

QString HttpService::Start()
{
    const ListenAddress &address = m_settings.address;
    if (!m_server.bind_to_port(address.host.toStdString(), address.port))
        return Tr("Error, can't listen on %1: the port is taken or the address is not one of this machine's!")
            .arg(address.Text());
    m_listener = std::thread([this] {
        m_server.listen_after_bind();
        // The hook is read without a lock, so SetWhenStopped belongs before Start.
        if (m_whenStopped)
            m_whenStopped();
    });
    // cpp-httplib's stop() does nothing until the listening loop runs, so a
    // stop that came at once would be lost.
    for (auto waited = std::chrono::milliseconds(0); !m_server.is_running() && waited < kListenStartBound;
         waited += kListenStartPoll)
        std::this_thread::sleep_for(kListenStartPoll);
    return QString();
}

void HttpService::Stop()
{
    m_server.stop();
}

void HttpService::Convert(const httplib::Request &request, httplib::Response &response,
                          const httplib::ContentReader &reader)
{
    if (!request.is_multipart_form_data()) {
        CloseAfterAnswer(response);
        return AnswerError(response, 400, Tr("the request is not multipart/form-data"));
    }
    // The same check as for a client that asks first, here for those that send at once. It bounds
    // the body as a whole; FormUpload counts the file itself.
    if (ContentLength(request) > m_settings.maxUploadBytes + kFormOverheadBytes) {
        CloseAfterAnswer(response);
        return AnswerTooLarge(response, m_settings.maxUploadBytes);
    }
    auto folder = std::make_shared<RequestFolder>();
    if (!folder->IsValid())
        return AnswerError(response, 500, Tr("Can't create a temporary folder in %1").arg(TempFolder()));
    FormUpload upload(*folder, m_settings.maxUploadBytes);
    const bool read = reader([&upload](const httplib::MultipartFormData &part) { return upload.Begin(part); },
                             [&upload](const char *data, size_t length) { return upload.Take(data, length); });
    // Also needed after a broken-off read: it closes the file and picks up a late write error.
    upload.Finish();
    // The checks go from the specific to the general, since a file too large or a refused field
    // also makes read false and would otherwise be answered as a body that ended early. The status
    // is 413 already when cpp-httplib's own payload limit stopped the reading.
    if (upload.TooLarge() || response.status == 413) {
        CloseAfterAnswer(response);
        return AnswerTooLarge(response, m_settings.maxUploadBytes);
    }
    if (!upload.Error().isEmpty()) {
        CloseAfterAnswer(response);
        return AnswerError(response, 400, upload.Error());
    }
    // The client went away or sent a broken body: the folder goes with this handler.
    if (!read)
        return AnswerError(response, 400, Tr("the request's body ended before its form was complete"));
    if (upload.Form().sourcePath.isEmpty())
        return AnswerError(response, 400, Tr("the form holds no \"file\""));

    // Shared with the callback, which may still call Set after this handler has given up and
    // returned.
    auto pending = std::make_shared<PendingOutcome>();
    // The call runs later on the conversion service's thread, so it takes copies of the form and
    // of both shared pointers instead of referring to this handler's locals.
    QMetaObject::invokeMethod(
        &m_conversions,
        [this, form = upload.Form(), folder, pending] {
            m_conversions.Convert(form, folder, [pending](const ServiceOutcome &outcome) { pending->Set(outcome); });
        },
        Qt::QueuedConnection);
    const PeerSocket peer(request.local_addr, request.local_port, request.remote_addr, request.remote_port);
    const auto deadline = std::chrono::steady_clock::now() + m_settings.answerBound;
    std::unique_lock lock(pending->mutex);
    // Wakes as soon as the outcome is set, and otherwise every 200 ms to look for a lost client
    // and then at the deadline. An outcome that is there wins over both.
    while (!pending->ready.wait_for(lock, kPeerCheckInterval, [&pending] { return pending->outcome.has_value(); })) {
        // The conversion service keeps the folder until the conversion ends,
        // then drops its result with it.
        if (peer.PeerHasLeft())
            return;
        if (std::chrono::steady_clock::now() > deadline)
            return AnswerError(response, 504, Tr("no answer came within %1 seconds").arg(m_settings.answerBound.count()));
    }
    const ServiceOutcome outcome = *pending->outcome;
    lock.unlock();
    if (outcome.status != 200) {
        if (outcome.retryAfterSeconds > 0)
            response.set_header("Retry-After", std::to_string(outcome.retryAfterSeconds));
        return AnswerError(response, outcome.status, outcome.error);
    }
    const Result<AnswerFile> answer = PrepareAnswerFile(folder->OutputFolder(), folder->Path(), upload.Form().sourceName);
    if (!answer.Ok())
        return AnswerError(response, 500, answer.error);
    // The handler gives up its hold here; the callback that runs when the sending ends keeps the
    // folder from now on.
    AnswerWithFile(response, answer.value, std::move(folder));
}
