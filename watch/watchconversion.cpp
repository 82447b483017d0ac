/*
 * Takes each file the intake reports ready, works out its destination and hands a request to the
 * conversion queue. A file travels from ConvertWatchedFile through Hand into a batch, where it is
 * a Job until OnFileDone or OnBatchDone removes it. These jobs are the shared state: they give the
 * pending count, the names already claimed and the status of each watch. Calling Done on the
 * intake marks a file as dealt with.
 */
#include "watch/watchconversion.h"

#include "core/convert/outputfiles.h"
#include "core/state/destinationformatlist.h"
#include "files/destinationpath.h"
#include "support/translation/translation.h"
#include "watch/watchfeedback.h"
#include "watch/watchintake.h"
#include "watch/watchlist.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
// More numbered names than anyone keeps of one document.
constexpr int kMostNumberedNames = 9999;

// Gives different spellings of a path one form for comparison: "/out/a/../b.pdf" becomes
// "/out/b.pdf". Symbolic links are not resolved.
QString CleanPath(const QString &path)
{
    return QDir::cleanPath(QDir().absoluteFilePath(path));
}
} // namespace

WatchConversion::WatchConversion(WatchList &list, WatchIntake &intake, ConversionQueue &queue,
                                 DestinationFormatList &formats, ConversionLog &log, RequestFactory makeRequest,
                                 QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_intake(intake)
    , m_queue(queue)
    , m_formats(formats)
    , m_log(log)
    , m_makeRequest(std::move(makeRequest))
{
    m_list.SetStartCheck([this](const WatchRecord &watch) { return StartCheck(watch); });
    connect(&list, &WatchList::WatchRefused, this,
            [this](quint64, const QString &reason) { m_log.AddErrorLine(reason); });
    connect(&intake, &WatchIntake::FileReady, this, &WatchConversion::ConvertWatchedFile);
}

void WatchConversion::Stop()
{
    // Set before the batches are told to stop, because OnBatchDone reads it to decide which files
    // stay in the journal.
    m_stopped = true;
    for (const std::shared_ptr<Batch> &batch : std::as_const(m_batches))
        batch->queued->RequestStop();
}

int WatchConversion::PendingCount() const
{
    int count = 0;
    for (const std::shared_ptr<Batch> &batch : m_batches)
        count += int(batch->jobs.size());
    return count;
}

int WatchConversion::FormatPosition(const QString &formatText) const
{
    const QList<DestinationFormat> &formats = m_formats.Formats();
    for (int position = 0; position < formats.size(); ++position) {
        if (formats[position].displayText.compare(formatText, Qt::CaseInsensitive) == 0)
            return position;
    }
    return -1;
}

QString WatchConversion::StartCheck(const WatchRecord &watch) const
{
    const int position = FormatPosition(watch.destinationFormat);
    // Without a known format there is no extension to check for a loop, so the result is empty,
    // meaning no error from this check.
    return position < 0 ? QString() : FeedbackLoopError(watch, m_formats.FormatExtensionAt(position).value);
}

void WatchConversion::ConvertWatchedFile(const QString &path, quint64 watchId)
{
    // Returns without Done, so the file stays in the journal for the next start. The other early
    // exits below do call Done, or the file would come back.
    if (m_stopped)
        return;
    const int row = m_list.RowOfId(watchId);
    if (row < 0) {
        m_intake.Done(path);
        return;
    }
    const WatchRecord &watch = m_list.Record(row);
    const int position = FormatPosition(watch.destinationFormat);
    // The watched folder is the base, so a file of a sub-folder keeps its
    // sub-folder below a destination folder.
    const Result<QString> extension = m_formats.FormatExtensionAt(position);
    const Result<QString> destination =
        watch.destination.isEmpty() || !extension.Ok()
            ? Result<QString>{}
            : BuildDestinationPath(path, watch.destination, extension.value, watch.sourcePath);
    // One error line at most is written, for the first cause that applies; the empty destination
    // value then ends the work on this file.
    if (watch.destination.isEmpty())
        m_log.AddErrorLine(Tr("Error, destination file path is empty!"));
    else if (!extension.Ok())
        m_log.AddErrorLine(extension.error);
    else if (destination.value.isEmpty())
        m_log.AddErrorLine(destination.Ok() ? Tr("Error, destination file path is empty!") : destination.error);
    if (destination.value.isEmpty()) {
        m_intake.Done(path);
        return;
    }
    ConversionRequest request = m_makeRequest(path, destination.value, position);
    // Whether the source is deleted is known only from the finished request, so it is built first
    // and built again if the name is taken. With "report.pdf" present, the second one writes
    // "report (2).pdf" and carries the note.
    if (request.DeleteSourceAfterConversion()) {
        const QString free = FreeDestination(destination.value);
        if (free != destination.value) {
            request = m_makeRequest(path, free, position);
            request.SetOutputNote(Tr("as %1 exists already").arg(WrittenDestination(destination.value)));
        }
    }
    // The job keeps the cleaned path really written, the same form FreeDestination compares
    // against.
    Hand(request, Job{watchId, path, CleanPath(WrittenDestination(request.Destination()))});
}

void WatchConversion::Hand(const ConversionRequest &request, const Job &job)
{
    // Files join the newest batch while it accepts them; a refused Append opens a new one, which
    // already contains this request.
    if (m_batches.isEmpty() || !m_queue.Append(m_batches.constLast()->queued, request))
        m_batches << Open(request);
    Batch &batch = *m_batches.constLast();
    // Entries count from 1, as in the queue's progress reports. The counter does not drop when
    // jobs finish, so the numbers keep matching.
    batch.jobs.insert(++batch.entries, job);
}

std::shared_ptr<WatchConversion::Batch> WatchConversion::Open(const ConversionRequest &request)
{
    auto batch = std::make_shared<Batch>();
    batch->queued = m_queue.Submit(request);
    Batch *const raw = batch.get();
    connect(batch->queued, &QueuedBatch::FileStarted, this, [this, raw](const ConversionProgress &progress) {
        if (!raw->jobs.contains(progress.entry))
            return;
        Job &job = raw->jobs[progress.entry];
        job.started = true;
        m_list.SetConverting(job.watchId, job.source);
    });
    connect(batch->queued, &QueuedBatch::FileDone, this,
            [this, raw](const ConversionProgress &progress) { OnFileDone(*raw, progress); });
    // This connection holds the shared pointer, which keeps the batch alive for the raw pointer
    // used by the two connections above, even after it has left m_batches.
    connect(batch->queued, &QueuedBatch::Done, this, [this, batch] { OnBatchDone(batch); });
    return batch;
}

// The destination, or "name (2)", "name (3)", ... when a file is there or a
// file handed over before this one will be written there.
QString WatchConversion::FreeDestination(const QString &destination) const
{
    // Outputs of files still waiting are not on disk yet, so checking the disk alone could give
    // two files the same name.
    QSet<QString> claimed;
    for (const std::shared_ptr<Batch> &batch : m_batches) {
        for (const Job &job : batch->jobs)
            claimed << job.destination;
    }
    const auto isFree = [&claimed](const QString &candidate) {
        const QString written = WrittenDestination(candidate);
        return !QFileInfo::exists(written) && !claimed.contains(CleanPath(written));
    };
    if (isFree(destination))
        return destination;
    const QFileInfo info(destination);
    // Only the last suffix is split off, so "a.tar.gz" leads to "a.tar (2).gz". A name without a
    // suffix gets the number at its end.
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    const QString stem = info.path() + '/' + (suffix.isEmpty() ? info.fileName() : info.completeBaseName());
    for (int number = 2; number <= kMostNumberedNames; ++number) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(number).arg(suffix);
        if (isFree(candidate))
            return candidate;
    }
    return destination;
}

void WatchConversion::OnFileDone(Batch &batch, const ConversionProgress &progress)
{
    if (!batch.jobs.contains(progress.entry))
        return;
    // Taken out before ShowStatus runs, or the finished file would still be found there as
    // converting.
    const Job job = batch.jobs.take(progress.entry);
    m_intake.Done(job.source);
    ShowStatus(job.watchId);
}

// Each job of an ended batch has had its line, or the batch's error line
// accounts for it; a job that never started after Stop stays for the next
// start.
void WatchConversion::OnBatchDone(const std::shared_ptr<Batch> &batch)
{
    // Removed first, so ShowStatus no longer sees this batch's started jobs.
    m_batches.removeOne(batch);
    for (const Job &job : std::as_const(batch->jobs)) {
        // A started job is done with even after Stop. One that never started is dropped from the
        // journal only if the batch ended without Stop.
        if (job.started || !m_stopped)
            m_intake.Done(job.source);
        ShowStatus(job.watchId);
    }
}

// "converting" while a file of the watch is in an office, else "watching".
void WatchConversion::ShowStatus(quint64 watchId)
{
    // With several files of the watch running, the oldest batch and its lowest entry win, so one
    // file is shown until it finishes.
    for (const std::shared_ptr<Batch> &batch : std::as_const(m_batches)) {
        for (const Job &job : batch->jobs) {
            if (job.watchId == watchId && job.started) {
                m_list.SetConverting(watchId, job.source);
                return;
            }
        }
    }
    m_list.SetWatching(watchId);
}
