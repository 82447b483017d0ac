#pragma once

#include "core/batch/batchgate.h"
#include "core/batch/batchjobs.h"

#include "core/interfaces/conversionbackend.h"
#include "support/files/filestability.h"

#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

// What a batch reports while it runs, called on the thread that converts.
class BatchReport
{
public:
    virtual ~BatchReport() = default;
    virtual void JobStarted(const FileJob &job) = 0;
    // A line for the log while a file waits (without the time).
    virtual void JobWaiting(const FileJob &job, const QString &message) = 0;
    // errorLine is empty when the file was converted (and its source deleted
    // when asked); otherwise it is the line for the error log. converting is
    // the time the conversion took, none when the file never reached one.
    virtual void JobDone(const FileJob &job, const QString &errorLine,
                         std::optional<std::chrono::duration<double>> converting) = 0;
    // A step was promised and more wait: another office may help.
    virtual void MoreStepsWaiting() {}
};

// How a converter's part of a batch went: whether its office started (it is
// started only once a file needs it), and why not when it could not.
struct BatchPart
{
    bool sessionStarted = false;
    QString sessionError;
};

// Converts the steps of a batch one after another through one backend (one
// office): names no files itself, writes no log; it converts, verifies, and
// deletes sources when asked. A file's last part (a Ghostscript pass) may
// still run while the office works on the next file; a file is reported
// done only once that part ended.
class BatchConverter
{
public:
    // sourceWaitBound: the longest wait for another program to close a
    // source it is writing.
    BatchConverter(ConversionBackend &backend, std::chrono::seconds sourceWaitBound);

    // Takes steps until none is left or the gate is stopped; while it is
    // held, no step starts. The steps in flight always end. The office
    // session is started, or checked for life, once the batch has promised
    // this converter a step; a step promised to an office that cannot start
    // is left to another converter.
    BatchPart Run(BatchJobs &jobs, BatchGate &gate, BatchReport &report);

private:
    // A file the office is done with, whose conversion may still be running.
    struct StartedFile
    {
        FileJob job;
        FileStamp read;
        std::shared_future<ConversionEnd> end;
        // When its conversion started; none when it never did.
        std::optional<std::chrono::steady_clock::time_point> started;
    };

    QString StartSession();
    StartedFile StartOneFile(const FileJob &job, const std::function<bool()> &stopRequested, BatchReport &report);
    // Waits for the file's conversion to end, deletes its source when asked, reports it.
    // Only a written output keeps its destination for the batch.
    void FinishOneFile(const StartedFile &file, BatchJobs &jobs, const std::function<bool()> &stopRequested,
                       BatchReport &report);
    std::shared_future<ConversionEnd> StartConversion(const FileJob &job);
    QString WaitForWriters(const FileJob &job, const std::function<bool()> &stopRequested, BatchReport &report);
    QString DeleteSource(const FileJob &job, const FileStamp &read, const QStringList &written,
                         const std::function<bool()> &stopRequested);

    ConversionBackend &m_backend;
    const std::chrono::seconds m_sourceWaitBound;
};
