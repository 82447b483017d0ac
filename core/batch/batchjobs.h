#pragma once

#include "core/batch/batchdestinations.h"
#include "core/batch/conversionrequest.h"

#include <QList>
#include <QMutex>
#include <QWaitCondition>
#include <QString>
#include <functional>
#include <optional>

// Where a file stands in its batch, for progress displays: the request it
// came from (1-based, out of the batch's requests), its number among the
// files of that request, its source and destination.
struct ConversionProgress
{
    int entry = 0;
    int entryCount = 0;
    int number = 0;
    int count = 0;
    QString source;
    QString destination;
    // Said after the destination in the file's line (why it has that name).
    QString note;
    // The batch's files known when this one was handed out: those of the
    // entries listed so far (a folder is listed whole before its first file
    // converts) and one for each single file not reached yet.
    int filesFound = 0;
};

// How far a batch is, as its entrance shows it: files done of files found,
// and the file handed out last, which is being converted.
struct BatchProgress
{
    int filesDone = 0;
    int filesFound = 0;
    ConversionProgress current;
};

// One step of a batch: a file to convert, or (errorLine set) the error line
// of a request or file that cannot be converted. Steps are numbered in
// source order, which is the order their log lines are written in.
struct FileJob
{
    int sequence = 0;
    ConversionProgress progress;
    int formatNumber = 0;
    ConversionOptions options;
    bool deleteSource = false;
    QString errorLine;
    // Another source of the batch took the destination first and had not
    // ended when this one was named: this one waits for its outcome.
    bool awaitsDestination = false;
};

// What a stopped batch leaves unconverted: files, and folder requests whose
// files were never listed.
struct StepsLeft
{
    int files = 0;
    int folders = 0;
};

// The steps of a batch, handed out in source order. A request is expanded
// (its folder searched, each destination named) only when the steps before
// it have all been handed out or promised, so that outputs written into a folder that a
// later request searches are found as they are today, and a folder's files
// are listed before the first of them is converted. Safe to use from
// several threads.
class BatchJobs
{
public:
    explicit BatchJobs(ConversionBatch batch);

    // Promises the caller a step before it takes one (its office may first
    // have to start); false when every step left is promised. Steps are
    // still taken in source order, whoever is ready first.
    bool Reserve();
    // The caller will not take its promised step after all (its office did
    // not start, or the batch was stopped).
    void CancelReservation();
    // Whether a step may be left that nobody was promised (a request not yet
    // expanded may turn out to hold none).
    bool HasUnreservedSteps();
    // The next step, taking the caller's promise if it has one; none when
    // the batch is exhausted.
    std::optional<FileJob> Next();
    // A request joins the end of the batch.
    void Append(const ConversionRequest &request);
    // The files and folders not handed out yet.
    StepsLeft Left();
    // For a step that awaits its destination: waits until the source that
    // took it ended, then takes it or gives the reason it cannot. None when
    // stopRequested answered true first.
    std::optional<QString> TakeDestination(const FileJob &job, const std::function<bool()> &stopRequested);
    // A step's conversion ended: only a written output keeps its name.
    void SettleDestination(const FileJob &job, bool written);

    // "Error, Can't convert <what>! Error Reason is <reason>".
    static QString CantConvert(const QString &what, const QString &reason);

private:
    void ExpandRequest(int entry);
    void ExpandFolder(int entry, const ConversionRequest &request);
    void AddFile(int entry, const ConversionRequest &request, const QString &file, const QString &baseFolder,
                 int number, int count);
    void AddError(int entry, const QString &errorLine);

    QMutex m_mutex;
    ConversionBatch m_batch;
    int m_nextEntry = 0;
    int m_sequence = 0;
    QList<FileJob> m_pending;
    // Files listed into steps, and single-file entries not expanded yet.
    int m_filesListed = 0;
    int m_singleFilesAhead = 0;
    // Steps of m_pending promised and not taken yet.
    int m_reserved = 0;
    // Each destination goes to the first source named to it, so that two
    // sources of one batch never write one file, whichever worker is faster.
    BatchDestinations m_destinations;
    QWaitCondition m_destinationSettled;
};
