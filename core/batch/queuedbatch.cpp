/*
 * Passes hold, resume and stop on to the gate shared with the workers, and keeps one batch's
 * progress counts and end state for its listeners.
 */
#include "core/batch/queuedbatch.h"

#include "core/batch/conversionworker.h"

QueuedBatch::QueuedBatch(std::shared_ptr<RunningBatch> run, QObject *parent)
    : QObject(parent)
    , m_run(std::move(run))
{
}

QueuedBatch::~QueuedBatch() = default;

void QueuedBatch::Hold()
{
    m_run->gate.Hold();
}

void QueuedBatch::Resume()
{
    m_run->gate.Resume();
}

void QueuedBatch::RequestStop()
{
    m_run->gate.Stop();
}

void QueuedBatch::NoteStarted(const ConversionProgress &file)
{
    // Offices may report their starts out of order; the count only grows.
    m_progress.filesFound = qMax(m_progress.filesFound, file.filesFound);
    m_progress.current = file;
    Q_EMIT ProgressChanged(m_progress);
}

void QueuedBatch::NoteDone()
{
    ++m_progress.filesDone;
    // Keeps done from passing found: with 2 found and 2 done, the next end makes both 3.
    m_progress.filesFound = qMax(m_progress.filesFound, m_progress.filesDone);
    Q_EMIT ProgressChanged(m_progress);
}

void QueuedBatch::Finish(const QStringList &errorLines)
{
    // Set before Done is emitted, so a slot that asks IsDone there gets true.
    m_done = true;
    Q_EMIT Done(int(errorLines.size()), errorLines);
    deleteLater();
}
