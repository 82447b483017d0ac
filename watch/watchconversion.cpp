#include "watch/watchconversion.h"

#include "core/destinationformatlist.h"
#include "files/destinationpath.h"
#include "files/wordlist.h"
#include "support/translation.h"
#include "watch/changebatch.h"
#include "watch/unfinishedname.h"
#include "watch/watchintake.h"
#include "watch/watchlist.h"

#include <QDir>
#include <QFileInfo>

WatchConversion::WatchConversion(WatchList &list, WatchIntake &intake, ConversionQueue &queue,
                                 DestinationFormatList &formats, ConversionLog &log, RequestFactory makeRequest,
                                 QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_queue(queue)
    , m_formats(formats)
    , m_log(log)
    , m_makeRequest(std::move(makeRequest))
{
    connect(&intake, &WatchIntake::FileReady, this, &WatchConversion::ConvertWatchedFile);
    connect(&list, &WatchList::WatchStarted, this, &WatchConversion::ReportFeedback);
}

QList<PendingWatchFile> WatchConversion::NotStartedFiles() const
{
    QList<PendingWatchFile> files;
    for (const std::shared_ptr<Job> &job : m_jobs) {
        const int row = m_list.RowOfId(job->watchId);
        if (!job->started && row >= 0)
            files << PendingWatchFile{m_list.Record(row).sourcePath, job->source};
    }
    return files;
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

void WatchConversion::ConvertWatchedFile(const QString &path, quint64 watchId)
{
    const int row = m_list.RowOfId(watchId);
    if (row < 0)
        return;
    const WatchRecord &watch = m_list.Record(row);
    if (watch.destination.isEmpty()) {
        m_log.AddErrorLine(Tr("Error, destination file path is empty!"));
        return;
    }
    const int position = FormatPosition(watch.destinationFormat);
    if (position < 0) {
        m_log.AddErrorLine(Tr("Destination file format %1 does not exist!").arg(-1));
        return;
    }
    // The watched folder is the base, so a file of a sub-folder keeps its
    // sub-folder below a destination folder.
    const DestinationPath destination =
        BuildDestinationPath(path, watch.destination, m_formats.FormatExtensionAt(position), watch.sourcePath);
    if (destination.path.isEmpty()) {
        m_log.AddErrorLine(destination.errorText.isEmpty() ? Tr("Error, destination file path is empty!")
                                                           : destination.errorText);
        return;
    }
    QueuedBatch *batch = m_queue.Submit(m_makeRequest(path, destination.path, position));
    const auto job = std::make_shared<Job>(Job{watchId, path});
    m_jobs << job;
    connect(batch, &QueuedBatch::Started, this, [this, job] {
        job->started = true;
        m_list.SetConverting(job->watchId, job->source);
    });
    connect(batch, &QueuedBatch::Done, this, [this, job] {
        m_list.SetWatching(job->watchId);
        m_jobs.removeOne(job);
    });
}

void WatchConversion::ReportFeedback(quint64 watchId)
{
    const int row = m_list.RowOfId(watchId);
    const WatchRecord &watch = m_list.Record(row);
    const int position = FormatPosition(watch.destinationFormat);
    if (position < 0 || watch.destination.isEmpty())
        return;
    // Where a file arriving in the watched folder would be written.
    const QString folder = QDir::cleanPath(watch.sourcePath);
    const QString sample = folder + QStringLiteral("/sample");
    const QString output =
        BuildDestinationPath(sample, watch.destination, m_formats.FormatExtensionAt(position), folder).path;
    if (output.isEmpty())
        return;
    const QString outputFolder = QDir::cleanPath(QFileInfo(output).absolutePath());
    const bool insideTree = outputFolder == folder
                            || (watch.subFolder == QLatin1String("Yes") && outputFolder.startsWith(folder + '/'));
    QString errorText;
    if (!insideTree || IsUnfinishedName(output) || !PassesFileFilters(output, watch.filter)
        || MatchesWordList(output, FilterExcludeWords(watch.filter), errorText))
        return;
    m_log.AddTimedLine(Tr("Warning, the watch of %1 writes its converted files into the folder it watches, "
                          "where they are converted again")
                           .arg(watch.sourcePath));
}
