/*
 * Turns the requests of a batch into numbered steps and hands them out one at a time. Reserve and
 * Next expand requests only as needed into m_pending, where AddFile queues a file with its
 * destination and AddError a line for the log. A reservation is just a count, which Next or
 * CancelReservation lowers again. A step whose destination another source holds goes through
 * TakeDestination, and SettleDestination ends a claim and wakes those waiting. The public methods
 * lock m_mutex, and the private ones rely on their caller holding it.
 */
#include "core/batch/batchjobs.h"

#include "core/convert/outputfiles.h"
#include "files/destinationchoice.h"
#include "files/destinationpath.h"
#include "files/findfile.h"
#include "files/wordlist.h"
#include "support/translation/translation.h"

#include <QFileInfo>

namespace {
// Office lock and temporary files never enter a batch.
bool IsTemporaryFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith('~') || name.startsWith(QLatin1String(".~lock."));
}

QString AlreadyWritten(const QString &destination, const QString &taker)
{
    return Tr("%1 was already written from %2 in this conversion").arg(destination, taker);
}

// Why a file got no destination: the naming error, or an empty path.
QString NoDestinationReason(const Result<QString> &destination)
{
    return destination.Ok() ? Tr("the destination path is empty") : destination.error;
}

// A destination naming a file with the format's extension is that file.
QString SpecifiedFileDestination(const QString &destinationText, const QString &extension)
{
    // An existing folder stays a folder, even when its name ends like a file of the format, such
    // as "out.pdf".
    if (QFileInfo(destinationText).isDir())
        return destinationText;
    const QFileInfo named(destinationText);
    // The extension carries its dot, so the suffix "PDF" is compared as ".PDF" and matches ".pdf".
    // A text ending in a slash has no file name and is passed on unchanged.
    if (named.fileName().isEmpty() || ('.' + named.suffix()).compare(extension, Qt::CaseInsensitive) != 0)
        return destinationText;
    return SpecifiedFileChoice(destinationText);
}
} // namespace

BatchJobs::BatchJobs(ConversionBatch batch)
    : m_batch(std::move(batch))
{
    for (const ConversionRequest &request : std::as_const(m_batch))
        m_singleFilesAhead += request.Source().isFolder ? 0 : 1;
}

QString BatchJobs::CantConvert(const QString &what, const QString &reason)
{
    return Tr("Error, Can't convert %1! Error Reason is %2").arg(what, reason);
}

bool BatchJobs::Reserve()
{
    const QMutexLocker lock(&m_mutex);
    // Looks for one pending step beyond those promised: with 2 pending and 2 promised, the next
    // request is expanded. It loops because a request can yield no step, as a single temporary
    // file does.
    while (m_pending.size() <= m_reserved && m_nextEntry < m_batch.size())
        ExpandRequest(m_nextEntry++);
    if (m_pending.size() <= m_reserved)
        return false;
    ++m_reserved;
    return true;
}

void BatchJobs::CancelReservation()
{
    const QMutexLocker lock(&m_mutex);
    m_reserved = qMax(0, m_reserved - 1);
}

bool BatchJobs::HasUnreservedSteps()
{
    const QMutexLocker lock(&m_mutex);
    return m_pending.size() > m_reserved || m_nextEntry < m_batch.size();
}

std::optional<FileJob> BatchJobs::Next()
{
    const QMutexLocker lock(&m_mutex);
    // The promise is used up even when no step is left, and a caller without one cannot push the
    // count below zero.
    m_reserved = qMax(0, m_reserved - 1);
    while (m_pending.isEmpty() && m_nextEntry < m_batch.size())
        ExpandRequest(m_nextEntry++);
    if (m_pending.isEmpty())
        return std::nullopt;
    FileJob job = m_pending.takeFirst();
    // With 3 files listed from a folder and 2 single files still ahead, this gives 5.
    job.progress.filesFound = m_filesListed + m_singleFilesAhead;
    return job;
}

void BatchJobs::Append(const ConversionRequest &request)
{
    const QMutexLocker lock(&m_mutex);
    m_batch << request;
    m_singleFilesAhead += request.Source().isFolder ? 0 : 1;
}

StepsLeft BatchJobs::Left()
{
    const QMutexLocker lock(&m_mutex);
    StepsLeft left;
    for (const FileJob &job : std::as_const(m_pending)) {
        if (job.errorLine.isEmpty())
            ++left.files;
    }
    for (int entry = m_nextEntry; entry < m_batch.size(); ++entry) {
        if (m_batch.at(entry).Source().isFolder)
            ++left.folders;
        else
            ++left.files;
    }
    return left;
}

void BatchJobs::ExpandRequest(int entry)
{
    // The reference stays valid during the expansion, because Append cannot grow m_batch without
    // the mutex held here.
    const ConversionRequest &request = m_batch.at(entry);
    if (request.Source().isFolder) {
        ExpandFolder(entry, request);
        return;
    }
    // The file leaves this count and enters m_filesListed in AddFile, so the total found stays the
    // same. A temporary file drops out of it.
    --m_singleFilesAhead;
    if (!IsTemporaryFile(request.Source().path))
        AddFile(entry, request, request.Source().path, QString(), 1, 1);
}

void BatchJobs::ExpandFolder(int entry, const ConversionRequest &request)
{
    const ConversionSource &source = request.Source();
    // Matching an empty name only tests whether the exclude words are usable. The filter below
    // reads the match value without looking for an error, so this check has to come first.
    if (const Result<bool> words = MatchesWordList(QString(), source.excludeWords.toLower()); !words.Ok()) {
        AddError(entry, CantConvert(source.path + source.masks, words.error));
        return;
    }
    // Masks may be separated by line breaks as well as by ";".
    ThhFindFile finder;
    finder.SetFilter(SplitWordList(source.masks).join(';'));
    finder.SetDirectory(source.path);
    finder.SetRecurse(source.includeSubFolders);
    finder.SetExcludeWords(source.excludeWords);
    finder.Execute();
    if (finder.FileCount() == 0) {
        AddError(entry, CantConvert(source.path + source.masks, Tr("\"Can't find files\"")));
        return;
    }
    // Converted in the finder's sorted order.
    QStringList files;
    for (const QString &file : finder.FoundFiles()) {
        if (IsTemporaryFile(file) || (!source.excludeWords.isEmpty() &&
                                      MatchesWordList(file.toLower(), source.excludeWords.toLower()).value))
            continue;
        files << file;
    }
    // Numbers follow the filtered list: of 5 files found with 1 excluded, the last is 4 of 4.
    for (int index = 0; index < files.size(); ++index)
        AddFile(entry, request, files.at(index), source.path, index + 1, int(files.size()));
}

void BatchJobs::AddFile(int entry, const ConversionRequest &request, const QString &file, const QString &baseFolder,
                        int number, int count)
{
    const QString extension = request.Format().extension;
    const Result<QString> destination = BuildDestinationPath(
        file, SpecifiedFileDestination(request.Destination(), extension), extension, baseFolder);
    if (destination.value.isEmpty()) {
        AddError(entry, CantConvert(file, NoDestinationReason(destination)));
        return;
    }
    // The file really written is the one logged, checked and claimed.
    const QString written = WrittenDestination(destination.value);
    const QString taker = m_destinations.TakenBy(written);
    if (!taker.isEmpty() && m_destinations.IsWritten(written)) {
        AddError(entry, CantConvert(file, AlreadyWritten(written, taker)));
        return;
    }
    // A name that is claimed but not yet written is neither refused nor claimed again. The step is
    // queued to wait, since the first source may still fail and free the name.
    if (taker.isEmpty())
        m_destinations.Record(written, file);
    FileJob job;
    job.awaitsDestination = !taker.isEmpty();
    // Files and error lines share this counter, which gives 1 to the first step. The queue writes
    // results by consecutive numbers, so a gap would hold back all that follow.
    job.sequence = ++m_sequence;
    job.progress = {entry + 1, int(m_batch.size()), number, count, file, written, request.OutputNote()};
    job.formatNumber = request.Format().number;
    job.options = request.Options();
    job.deleteSource = request.DeleteSourceAfterConversion();
    m_pending << job;
    ++m_filesListed;
}

// Gives an empty string once the name is claimed for this job. The state is read afresh after each
// wait, because of several jobs waiting for one name the first to get the mutex claims it and the
// others find it taken again.
std::optional<QString> BatchJobs::TakeDestination(const FileJob &job, const std::function<bool()> &stopRequested)
{
    constexpr int kStopCheckMilliseconds = 100;
    const QString &destination = job.progress.destination;
    QMutexLocker lock(&m_mutex);
    for (;;) {
        const QString taker = m_destinations.TakenBy(destination);
        if (taker.isEmpty()) {
            m_destinations.Record(destination, job.progress.source);
            return QString();
        }
        if (m_destinations.IsWritten(destination))
            return AlreadyWritten(destination, taker);
        // Called with the mutex held, so stopRequested must not call back into this object.
        // Nothing wakes the wait on a stop, hence the time limit below.
        if (stopRequested && stopRequested())
            return std::nullopt;
        m_destinationSettled.wait(&m_mutex, kStopCheckMilliseconds);
    }
}

void BatchJobs::SettleDestination(const FileJob &job, bool written)
{
    const QMutexLocker lock(&m_mutex);
    m_destinations.Settle(job.progress.destination, job.progress.source, written);
    // Jobs waiting for different destinations share this condition, so waking just one could miss
    // the job that can go on.
    m_destinationSettled.wakeAll();
}

void BatchJobs::AddError(int entry, const QString &errorLine)
{
    FileJob job;
    job.sequence = ++m_sequence;
    // The source stays empty, and by that the queue tells an error step from a file.
    job.progress.entry = entry + 1;
    job.progress.entryCount = int(m_batch.size());
    job.errorLine = errorLine;
    m_pending << job;
}
