#pragma once

#include "core/batch/conversionqueue.h"
#include "service/serviceform.h"
#include "support/result.h"

#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <functional>
#include <memory>

class RequestFolder;

// How a service request ended: 200 when its output is in its folder's
// output folder, otherwise the HTTP code and the error line to answer with.
struct ServiceOutcome
{
    int status = 200;
    QString error;
    // With 429: when to try again.
    int retryAfterSeconds = 0;
};

// The service's side of the conversion queue, on the thread that owns the
// queue: each request joins the batch the service already has there, so
// requests spread over the offices as a batch's files do and their lines go
// to the day log as every route's do. At most waitLimit requests wait for an
// office; one more is told to come back later (429). A request's folder is
// kept until its conversion has ended, also when its client has gone.
class ConversionService : public QObject
{
    Q_OBJECT
public:
    // The request for a form whose file lies in the folder, its output to go
    // to the folder's output folder; the error (400) when the form asks for
    // something there is not.
    using RequestFactory =
        std::function<Result<ConversionRequest>(const ServiceForm &form, const RequestFolder &folder)>;
    using Done = std::function<void(const ServiceOutcome &outcome)>;

    ConversionService(ConversionQueue &queue, int waitLimit, RequestFactory makeRequest, QObject *parent = nullptr);

    // done is called once, on this object's thread.
    void Convert(const ServiceForm &form, std::shared_ptr<RequestFolder> folder, Done done);
    // Requests handed to the queue whose office has not taken them yet.
    int WaitingCount() const { return m_waiting; }

private:
    struct Job
    {
        std::shared_ptr<RequestFolder> folder;
        Done done;
        bool started = false;
        QElapsedTimer timer;
    };
    struct Batch
    {
        QueuedBatch *queued = nullptr;
        int entries = 0;
        QMap<int, Job> jobs;
    };
    void Hand(const ConversionRequest &request, Job job);
    std::shared_ptr<Batch> Open(const ConversionRequest &request);
    void OnFileStarted(Batch &batch, int entry);
    void OnFileDone(Batch &batch, int entry, const QString &errorLine);
    void OnBatchDone(const std::shared_ptr<Batch> &batch, const QStringList &errorLines);
    void Answer(Job &job, const ServiceOutcome &outcome);
    int RetryAfterSeconds() const;

    ConversionQueue &m_queue;
    int m_waitLimit;
    RequestFactory m_makeRequest;
    int m_waiting = 0;
    // A running mean of the seconds a conversion takes, for Retry-After.
    double m_meanSeconds = 1.0;
    QList<std::shared_ptr<Batch>> m_batches; // the last one is the one new requests join
};

// 504 for an error line that says a bound of the conversion ran out, else 422.
int StatusOfErrorLine(const QString &errorLine);
