#pragma once

#include "core/conversionqueue.h"
#include "watch/pendingwatchfiles.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class DestinationFormatList;
class WatchIntake;
class WatchList;

// Converts the files that watches bring in: each complete file becomes one
// request on the conversion queue, with its watch's destination and format
// and the program's other options of that moment, in the order the files
// came. The watch shows "converting" and the file while it runs. When a watch
// starts, a destination that would feed the watch its own output files is
// reported once.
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

    // Files handed to the queue whose conversion has not started, with their
    // watch's folder, in the order they were handed over: at the end of the
    // program they are left for the next start.
    QList<PendingWatchFile> NotStartedFiles() const;

private:
    struct Job
    {
        quint64 watchId;
        QString source;
        bool started = false;
    };
    void ConvertWatchedFile(const QString &path, quint64 watchId);
    void ReportFeedback(quint64 watchId);
    int FormatPosition(const QString &formatText) const;

    WatchList &m_list;
    ConversionQueue &m_queue;
    DestinationFormatList &m_formats;
    ConversionLog &m_log;
    RequestFactory m_makeRequest;
    // In the order handed over; a file leaves once its batch is done.
    QList<std::shared_ptr<Job>> m_jobs;
};
