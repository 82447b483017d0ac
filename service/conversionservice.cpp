/*
 * Takes service requests, hands them to the conversion queue in batches and answers each one
 * through its callback with an HTTP status. Convert turns a request away or passes it to Hand,
 * which files a job under its entry number; the queue's signals then find the job by that number.
 * m_waiting counts the accepted jobs that have not started, and it must fall exactly once for
 * each, either at the start or in Answer. Run times feed a mean from which the retry delay is
 * estimated.
 */
#include "service/conversionservice.h"

#include "service/requestfolder.h"
#include "support/translation/translation.h"

#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int kLongestRetryAfterSeconds = 600;
// The weight of the newest conversion in the running mean.
constexpr double kMeanWeight = 0.2;

// The texts of the bounds a conversion runs under (the office's answer, a
// program's run, the print file and queue), with any value in their places.
const char *const kBoundTexts[] = {
    TR_NOOP("The office did not answer within %1 seconds and was ended"),
    TR_NOOP("\"%1\" did not end within %2 seconds and was stopped"),
    TR_NOOP("The print file %1 was not complete within %2 seconds"),
    TR_NOOP("The print queue of %1 did not empty within %2 seconds"),
};

QRegularExpression PatternOf(const QString &text)
{
    // The fixed pieces are escaped so that their punctuation is taken literally, and each
    // placeholder becomes ".*". The pattern is not anchored, so the line may have more text around
    // it.
    QStringList pieces = text.split(QRegularExpression(QStringLiteral("%\\d")));
    for (QString &piece : pieces)
        piece = QRegularExpression::escape(piece);
    return QRegularExpression(pieces.join(QStringLiteral(".*")));
}

// Error lines name the request's folder; the client knows its file by its own name.
QString WithoutFolder(const QString &line, const RequestFolder &folder)
{
    QString text = line;
    return text.replace(folder.InputFolder(), QString()).replace(folder.OutputFolder(), QString());
}
} // namespace

int StatusOfErrorLine(const QString &errorLine)
{
    for (const char *text : kBoundTexts) {
        // Both the translated and the source text are tried, as the line may be in either.
        if (PatternOf(Tr(text)).match(errorLine).hasMatch() || PatternOf(QLatin1String(text)).match(errorLine).hasMatch())
            return 504;
    }
    // An error that is no exceeded time bound is put down to the document: 422 rather than 504.
    return 422;
}

ConversionService::ConversionService(ConversionQueue &queue, int waitLimit, RequestFactory makeRequest,
                                     QObject *parent)
    : QObject(parent)
    , m_queue(queue)
    , m_waitLimit(qMax(1, waitLimit))
    , m_makeRequest(std::move(makeRequest))
{
}

void ConversionService::Convert(const ServiceForm &form, std::shared_ptr<RequestFolder> folder, Done done)
{
    // Checked before the request is built, so a full service does no work for it. Here and on a
    // bad form, done is called before Convert returns.
    if (m_waiting >= m_waitLimit) {
        done({429, Tr("%1 requests wait for an office already").arg(m_waiting), RetryAfterSeconds()});
        return;
    }
    const Result<ConversionRequest> request = m_makeRequest(form, *folder);
    if (!request.Ok()) {
        done({400, request.error, 0});
        return;
    }
    ++m_waiting;
    Hand(request.value, Job{std::move(folder), std::move(done), false, QElapsedTimer()});
}

int ConversionService::RetryAfterSeconds() const
{
    // The 1 added is the caller's own request. With a mean of 10 seconds, 5 waiting and 2 workers,
    // this gives 10 * 6 / 2 = 30 seconds.
    const double seconds = m_meanSeconds * (m_waiting + 1) / qMax(1, m_queue.WorkerCount());
    return qBound(1, int(std::ceil(seconds)), kLongestRetryAfterSeconds);
}

void ConversionService::Hand(const ConversionRequest &request, Job job)
{
    // Only the newest batch is tried; when it takes no more entries, a new one is opened.
    if (m_batches.isEmpty() || !m_queue.Append(m_batches.constLast()->queued, request))
        m_batches << Open(request);
    Batch &batch = *m_batches.constLast();
    // The number must equal the entry the queue reports, so jobs are counted in the order they are
    // handed over. The job is filed only now, so the queue must not report on it from within
    // Append or Submit.
    batch.jobs.insert(++batch.entries, std::move(job));
}

std::shared_ptr<ConversionService::Batch> ConversionService::Open(const ConversionRequest &request)
{
    auto batch = std::make_shared<Batch>();
    batch->queued = m_queue.Submit(request);
    // The raw pointer stays valid in the first two handlers because the Done handler holds a
    // shared one, even after the batch has left m_batches.
    Batch *const raw = batch.get();
    connect(batch->queued, &QueuedBatch::FileStarted, this,
            [this, raw](const ConversionProgress &progress) { OnFileStarted(*raw, progress.entry); });
    // Each request is answered when its own file ends, not in source order.
    connect(batch->queued, &QueuedBatch::FileFinished, this,
            [this, raw](const ConversionProgress &progress, const QString &errorLine) {
                OnFileDone(*raw, progress.entry, errorLine);
            });
    connect(batch->queued, &QueuedBatch::Done, this,
            [this, batch](int, const QStringList &errorLines) { OnBatchDone(batch, errorLines); });
    return batch;
}

void ConversionService::OnFileStarted(Batch &batch, int entry)
{
    const auto found = batch.jobs.find(entry);
    // A repeated start report must not lower m_waiting again or restart the timer.
    if (found == batch.jobs.end() || found->started)
        return;
    found->started = true;
    found->timer.start();
    --m_waiting;
}

void ConversionService::OnFileDone(Batch &batch, int entry, const QString &errorLine)
{
    const auto found = batch.jobs.find(entry);
    if (found == batch.jobs.end())
        return;
    // The job leaves the batch before it is answered, so OnBatchDone can't answer it a second
    // time.
    Job job = std::move(*found);
    batch.jobs.erase(found);
    // Moves the mean a fifth of the way to the new time: from 10 seconds, a run of 20 gives 12.
    if (job.started)
        m_meanSeconds += kMeanWeight * (double(job.timer.elapsed()) / 1000.0 - m_meanSeconds);
    Answer(job, errorLine.isEmpty() ? ServiceOutcome{}
                                    : ServiceOutcome{StatusOfErrorLine(errorLine), WithoutFolder(errorLine, *job.folder), 0});
}

// A request the queue gave no result: its office never started (503), or
// its batch's error lines tell why.
void ConversionService::OnBatchDone(const std::shared_ptr<Batch> &batch, const QStringList &errorLines)
{
    // Removed first, so that a request arriving from within a callback is not appended to a
    // finished batch.
    m_batches.removeOne(batch);
    for (Job &job : batch->jobs) {
        const QString error = errorLines.isEmpty() ? Tr("The conversion ended without a result") : errorLines.constLast();
        Answer(job, {job.started ? StatusOfErrorLine(error) : 503, WithoutFolder(error, *job.folder), 0});
    }
    batch->jobs.clear();
}

void ConversionService::Answer(Job &job, const ServiceOutcome &outcome)
{
    if (!job.started)
        --m_waiting;
    // Set after the count is lowered, so that the same job can't lower it twice.
    job.started = true;
    // Empties job.done before the call, so the callback is used up even if it leads back here. The
    // folder is let go only afterwards, so it still exists while the callback runs.
    std::exchange(job.done, nullptr)(outcome);
    job.folder.reset();
}
