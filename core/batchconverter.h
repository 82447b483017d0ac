#pragma once

#include "core/batchjobs.h"

#include <QString>
#include <chrono>
#include <functional>

class ConversionBackend;
struct FileStamp;

// What a batch reports while it runs, called on the thread that converts.
class BatchReport
{
public:
    virtual ~BatchReport() = default;
    virtual void JobStarted(const FileJob &job) = 0;
    // A line for the log while a file waits (without the time).
    virtual void JobWaiting(const FileJob &job, const QString &message) = 0;
    // errorLine is empty when the file was converted (and its source deleted
    // when asked); otherwise it is the line for the error log.
    virtual void JobDone(const FileJob &job, const QString &errorLine) = 0;
};

// Converts the steps of a batch one after another through one backend (one
// office): names no files itself, writes no log; it converts, verifies, and
// deletes sources when asked.
class BatchConverter
{
public:
    // sourceWaitBound: the longest wait for another program to close a
    // source it is writing.
    BatchConverter(ConversionBackend &backend, std::chrono::seconds sourceWaitBound);

    // Starts the office session, or checks that the running one is alive; an error text.
    QString StartSession();
    // Takes steps until none is left or stopRequested answers true; the step
    // in flight always ends.
    void Run(BatchJobs &jobs, const std::function<bool()> &stopRequested, BatchReport &report);

private:
    // Converts one file: an error text, empty when it converted.
    QString ConvertOneFile(const FileJob &job, const std::function<bool()> &stopRequested, BatchReport &report);
    QString ConvertDocument(const FileJob &job);
    QString WaitForWriters(const FileJob &job, const std::function<bool()> &stopRequested, BatchReport &report);
    QString DeleteSource(const FileJob &job, const FileStamp &read, const std::function<bool()> &stopRequested);

    ConversionBackend &m_backend;
    const std::chrono::seconds m_sourceWaitBound;
};
