#pragma once

#include "core/batch/queuedbatch.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <utility>

// --json: one JSON object a line on standard output for each source file of
// the batch, as its result is written: the source, the files written, "ok" or
// the error text, and the seconds from its start to its result.
class JsonOutput : public QObject
{
    Q_OBJECT
public:
    explicit JsonOutput(QueuedBatch &batch, QObject *parent = nullptr);

private:
    void Started(const ConversionProgress &progress);
    void Done(const ConversionProgress &progress, const QString &errorLine);

    // By request and file number: when each file was handed to a worker.
    QHash<std::pair<int, int>, QElapsedTimer> m_started;
};

// The files a conversion to destination wrote: the destination itself, or
// the page files named after it.
QStringList WrittenFiles(const QString &destination);
