#pragma once

#include "batchjobs.h"

#include <QString>
#include <functional>

class ConversionBackend;

// What a batch reports while it runs, called on the thread that converts.
class BatchReport
{
public:
    virtual ~BatchReport() = default;
    virtual void JobStarted(const FileJob &job) = 0;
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
    explicit BatchConverter(ConversionBackend &backend);

    // Starts the office session, or checks that the running one is alive; an error text.
    QString StartSession();
    // Takes steps until none is left or stopRequested answers true; the step
    // in flight always ends.
    void Run(BatchJobs &jobs, const std::function<bool()> &stopRequested, BatchReport &report);
    // Converts one file: an error text, empty when it converted.
    QString ConvertOneFile(const FileJob &job);

private:
    QString DeleteSource(const FileJob &job);

    ConversionBackend &m_backend;
};
