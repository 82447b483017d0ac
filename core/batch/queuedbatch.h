#pragma once

#include "core/batch/batchjobs.h"
#include "core/state/conversionlog.h"

#include <QObject>
#include <QStringList>
#include <memory>

struct RunningBatch;

// One batch as the entrance that submitted it sees it, like a job: its
// signals tell of this batch only, and it holds or stops this batch only.
// ConversionQueue::Submit makes it; the queue deletes it once Done has been
// emitted (from the event loop), so an entrance connects to it and needs no
// bookkeeping of its own.
class QueuedBatch : public QObject
{
    Q_OBJECT
public:
    explicit QueuedBatch(std::shared_ptr<RunningBatch> run, QObject *parent = nullptr);
    ~QueuedBatch() override;

    // No new file of the batch starts until Resume (a question to the user
    // is open); the files in flight finish meanwhile.
    void Hold();
    void Resume();
    // Ends the batch once its files in flight, their Ghostscript pass
    // included, are done: no new file starts. A batch still waiting ends as
    // soon as its turn comes.
    void RequestStop();
    bool IsDone() const { return m_done; }
    const BatchProgress &Progress() const { return m_progress; }

Q_SIGNALS:
    void Started();
    // A file is handed to a worker.
    void FileStarted(const ConversionProgress &progress);
    // Progress() changed: a file started or its line was written.
    void ProgressChanged(const BatchProgress &progress);
    // Each log line of the batch as the queue writes it.
    void LineWritten(const QString &line, ConversionLog::LineKind kind);
    // A file's result, in source order: errorLine is empty when it converted.
    void FileDone(const ConversionProgress &progress, const QString &errorLine);
    // The same result as soon as its worker reports it, before the files
    // ahead of it in source order end: an entrance that answers each file on
    // its own (the HTTP service) need not wait behind a long one.
    void FileFinished(const ConversionProgress &progress, const QString &errorLine);
    // The batch ended (completed or stopped): its error lines, without times.
    void Done(int errorCount, const QStringList &errorLines);

private:
    friend class ConversionQueue;
    void Finish(const QStringList &errorLines);
    void NoteStarted(const ConversionProgress &file);
    void NoteDone();

    std::shared_ptr<RunningBatch> m_run;
    BatchProgress m_progress;
    bool m_done = false;
};
