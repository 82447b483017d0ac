#pragma once

#include "core/batch/conversionqueue.h"

#include <QMap>
#include <QObject>
#include <functional>
#include <memory>

class DestinationFormatList;
struct WatchRecord;
class WatchIntake;
class WatchList;

// Converts the files that watches bring in: each complete file becomes one
// request with its watch's destination and format and the program's other
// options of that moment. Requests join the batch the watches already have on
// the conversion queue, so they spread over the offices as a batch's files do
// and their lines keep the order the files came in. The watch shows
// "converting" and the file while it runs. A file leaves the intake's
// journal once its line is written. A watch whose destination would feed it
// its own outputs is not started: its error line says why. With delete-source
// on, an output already there is never overwritten (it may be the only copy
// left of a source since deleted): the next free name, "name (2).pdf", is
// written and the line says so.
class WatchConversion : public QObject
{
    Q_OBJECT
public:
    // The request for one file: source, destination file, position of the
    // format in the destination format list.
    using RequestFactory = std::function<ConversionRequest(const QString &source, const QString &destination,
                                                           int formatPosition)>;

    WatchConversion(WatchList &list, WatchIntake &intake, ConversionQueue &queue, DestinationFormatList &formats,
                    ConversionLog &log, RequestFactory makeRequest, QObject *parent = nullptr);

    // From now on no file is handed to the queue and no file handed over
    // starts; the files in flight finish with their lines. The files that
    // become ready, and those handed over that never start, stay in the
    // journal for the next start.
    void Stop();
    // Files handed to the queue whose line is not written yet.
    int PendingCount() const;

private:
    struct Job
    {
        quint64 watchId;
        QString source;
        QString destination; // the file really written
        bool started = false;
    };
    // A batch on the queue with the jobs of its entries (1-based) that have
    // had no line yet.
    struct Batch
    {
        QueuedBatch *queued = nullptr;
        int entries = 0;
        QMap<int, Job> jobs;
    };
    void ConvertWatchedFile(const QString &path, quint64 watchId);
    void Hand(const ConversionRequest &request, const Job &job);
    std::shared_ptr<Batch> Open(const ConversionRequest &request);
    QString FreeDestination(const QString &destination) const;
    void OnFileDone(Batch &batch, const ConversionProgress &progress);
    void OnBatchDone(const std::shared_ptr<Batch> &batch);
    void ShowStatus(quint64 watchId);
    QString StartCheck(const WatchRecord &watch) const;
    int FormatPosition(const QString &formatText) const;

    WatchList &m_list;
    WatchIntake &m_intake;
    ConversionQueue &m_queue;
    DestinationFormatList &m_formats;
    ConversionLog &m_log;
    RequestFactory m_makeRequest;
    bool m_stopped = false;
    QList<std::shared_ptr<Batch>> m_batches; // the last one is the one new files join
};
