#pragma once

#include "batchdestinations.h"
#include "conversionoptions.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class ConversionBackend;
class ConversionLog;
class DestinationFormatList;
struct FileStamp;
class ManualList;

// Walks the manual list: expands folder entries into the files a search
// finds, names each destination, converts file by file through the backend,
// deletes sources when asked, and writes one log line per file. The window,
// the command line, the automation service and watches all end here.
class BatchConverter : public QObject
{
    Q_OBJECT
public:
    using OutputSettingsBlock = std::function<QString(int formatNumber)>;

    BatchConverter(ManualList &list, DestinationFormatList &formats, ConversionLog &log, ConversionBackend &backend,
                   ConversionOptionsState &options, OutputSettingsBlock outputSettingsBlock,
                   QObject *parent = nullptr);

    void SetDeleteSourceAfterConversion(bool on) { m_deleteSource = on; }
    // Longest wait for another program to close a source it is writing.
    void SetSourceWaitBound(std::chrono::seconds bound) { m_sourceWaitBound = bound; }
    // Asked "Do you want to stop this conversion?" after a stop request;
    // without a hook the answer is yes.
    void SetConfirmStop(std::function<bool()> confirm) { m_confirmStop = std::move(confirm); }
    // Builds the destination format list when it is still empty; returns an error text.
    void SetBuildFormatList(std::function<QString()> build) { m_buildFormatList = std::move(build); }

    void RequestStop() { m_stopRequested = true; }
    void ClearStopRequest() { m_stopRequested = false; }
    bool StopRequested() const { return m_stopRequested; }
    bool IsRunning() const { return m_running; }

    // Converts a folder (optionally followed by a file name or mask) as one
    // list entry; returns the error lines, each ending in CR LF.
    QString ConvertFolder(const QString &srcFilePath, const QString &destFilePath, const QString &destFileFormat,
                          bool isSubFolder);
    // Converts every checked list entry; false when nothing could start.
    bool RunBatch();
    void ConvertListItem(int index);
    // Converts one file and logs the result; true when it converted.
    bool ConvertOneFile(const QString &source, const QString &destination, const QString &options, int formatNumber);
    // The options block of one file, from the option state and the selected format.
    QString BuildOptions() const;

Q_SIGNALS:
    // The file being converted (empty between files).
    void StatusChanged(const QString &text);
    // List entries done, out of maximum (0 of 0 when idle).
    void ProgressChanged(int position, int maximum);
    // The file about to be converted: number of the file within its list
    // entry, out of the files that entry holds.
    void FileStarted(int number, int count, const QString &source);
    void RunningChanged(bool running);

private:
    bool AskStop();
    // Runs the batch over the list as it stands; returns the error lines text.
    QString RunListed();
    // Adds the checked list entries from firstIndex on to the files and
    // folders a stopped run leaves.
    void CountEntriesLeft(int firstIndex, int &foldersLeft);
    void ConvertFolderEntry(const QString &folder, const QString &rule, const QString &destinationSpec,
                            int formatNumber, const QString &extension);
    QString SpecifiedFileSpec(const QString &destinationSpec, const QString &extension) const;
    QString CheckBeforeConversion(const QString &source, const QString &written);
    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const QString &options);
    QString DeleteSource(const QString &source, const QString &written, const QString &options,
                         const FileStamp &read);

    ManualList &m_list;
    DestinationFormatList &m_formats;
    ConversionLog &m_log;
    ConversionBackend &m_backend;
    ConversionOptionsState &m_options;
    OutputSettingsBlock m_outputSettingsBlock;
    std::function<bool()> m_confirmStop;
    std::function<QString()> m_buildFormatList;
    bool m_deleteSource = false;
    std::chrono::seconds m_sourceWaitBound{120};
    BatchDestinations m_written;
    bool m_stopRequested = false;
    bool m_running = false;
    // Files a stop request left unconverted in this batch.
    int m_filesLeft = 0;
};
