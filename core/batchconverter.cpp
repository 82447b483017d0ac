#include "batchconverter.h"

#include "conversionbackend.h"
#include "conversionlog.h"
#include "destinationformatlist.h"
#include "destinationpath.h"
#include "filelib.h"
#include "filestability.h"
#include "findfile.h"
#include "manuallist.h"
#include "outputfiles.h"
#include "translation.h"
#include "wordlist.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <exception>

namespace {
const char kDefaultFolderMasks[] = "*.doc;*.docx;*.htm;*.html;*.rtf;*.txt";

// Office lock and temporary files never enter a batch.
bool IsTemporaryFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return name.startsWith('~') || name.startsWith(QLatin1String(".~lock."));
}

QString CantConvert(const QString &what, const QString &reason)
{
    return Tr("Error, Can't convert %1! Error Reason is %2").arg(what, reason);
}
// Why a file got no destination: the naming error, or an empty path.
QString NoDestinationReason(const DestinationPath &destination)
{
    return destination.errorText.isEmpty() ? Tr("the destination path is empty") : destination.errorText;
}
} // namespace

BatchConverter::BatchConverter(ManualList &list, DestinationFormatList &formats, ConversionLog &log,
                               ConversionBackend &backend, ConversionOptionsState &options,
                               OutputSettingsBlock outputSettingsBlock, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_formats(formats)
    , m_log(log)
    , m_backend(backend)
    , m_options(options)
    , m_outputSettingsBlock(std::move(outputSettingsBlock))
{
}

QString BatchConverter::ConvertFolder(const QString &srcFilePath, const QString &destFilePath,
                                      const QString &destFileFormat, bool isSubFolder)
{
    m_log.ClearErrorLines();
    m_list.Clear();
    if (m_formats.IsEmpty() && m_buildFormatList) {
        const QString error = m_buildFormatList();
        if (!error.isEmpty())
            return error;
    }
    const QString destination = destFilePath.isEmpty() ? QStringLiteral("Same File Path") : destFilePath;
    QString error;
    if (!m_formats.SelectDestinationFormat(destFileFormat, &error)) {
        m_log.AddErrorLine(error);
        return m_log.ErrorLinesText();
    }
    QString folder;
    QString mask;
    // A file named alone is that file, whatever its name holds.
    if (QFileInfo(srcFilePath).isFile() && !isSubFolder) {
        m_list.AddSourceToList(QFileInfo(srcFilePath).absoluteFilePath(), true, false, QString(), QString(),
                               destination, nullptr);
        return RunListed();
    }
    if (QFileInfo(srcFilePath).isDir()) {
        folder = srcFilePath;
    } else {
        const qsizetype slash = srcFilePath.lastIndexOf('/');
        folder = srcFilePath.left(slash + 1);
        mask = srcFilePath.mid(slash + 1);
    }
    if (!folder.startsWith('/'))
        folder = QDir::currentPath() + '/' + folder;
    if (mask.isEmpty())
        mask = QString::fromLatin1(kDefaultFolderMasks);
    if (!QFileInfo(folder).isDir()) {
        m_log.AddErrorLine(Tr("Error, \"%1\" is not exists!").arg(folder));
        return m_log.ErrorLinesText();
    }
    m_list.AddSourceToList(folder, true, isSubFolder, QString(), mask, destination, nullptr);
    return RunListed();
}

QString BatchConverter::RunListed()
{
    try {
        RunBatch();
    } catch (const std::exception &exception) {
        m_log.AddErrorLine(Tr("Error, reason is %1").arg(QString::fromUtf8(exception.what())));
    }
    return m_log.ErrorLinesText();
}

bool BatchConverter::RunBatch()
{
    if (m_formats.FormatListFailed() || m_running)
        return false;
    // The flag and its signal end with the batch, also when a step throws.
    m_running = true;
    Q_EMIT RunningChanged(true);
    const auto endRunning = qScopeGuard([this] {
        m_running = false;
        Q_EMIT RunningChanged(false);
    });
    m_log.ClearErrorLines();
    m_written.Clear();
    QCoreApplication::processEvents();
    const QString sessionError = m_backend.StartOfficeSession();
    if (!sessionError.isEmpty()) {
        m_log.AddErrorLine(sessionError);
        return false;
    }
    const int count = int(m_list.Rows().size());
    m_filesLeft = 0;
    int foldersLeft = 0;
    for (int index = 0; index < count; ++index) {
        if (m_stopRequested && AskStop()) {
            CountEntriesLeft(index, foldersLeft);
            break;
        }
        ConvertListItem(index);
    }
    // A stopped run says what it left undone, so it never passes for complete.
    if (foldersLeft > 0)
        m_log.AddErrorLine(Tr("Error, the conversion was stopped: %1 files and the files of %2 folders were not "
                              "converted")
                               .arg(m_filesLeft)
                               .arg(foldersLeft));
    else if (m_filesLeft > 0)
        m_log.AddErrorLine(Tr("Error, the conversion was stopped: %1 files were not converted").arg(m_filesLeft));
    Q_EMIT ProgressChanged(0, 0);
    Q_EMIT StatusChanged(QString());
    m_log.SaveLogFiles();
    return true;
}

void BatchConverter::ConvertListItem(int index)
{
    if (index < 0 || index >= m_list.Rows().size() || !m_list.Rows().at(index).checked)
        return;
    const int count = int(m_list.Rows().size());
    Q_EMIT ProgressChanged(index + 1, count);
    const ManualListRow row = m_list.Rows().at(index);
    const QString extension = m_formats.SelectedExtension();
    const int formatNumber = m_formats.SelectedNumber().toInt();
    if (row.isFolder) {
        ConvertFolderEntry(row.sourcePath, row.subFolderRule, row.destinationSpec, formatNumber, extension);
        return;
    }
    if (IsTemporaryFile(row.sourcePath))
        return;
    const DestinationPath destination =
        BuildDestinationPath(row.sourcePath, SpecifiedFileSpec(row.destinationSpec, extension), extension);
    if (destination.path.isEmpty()) {
        m_log.AddErrorLine(CantConvert(row.sourcePath, NoDestinationReason(destination)));
        return;
    }
    Q_EMIT FileStarted(1, 1, row.sourcePath);
    Q_EMIT StatusChanged(
        Tr("(%1/%2) Converting %3 to %4").arg(index + 1).arg(count).arg(row.sourcePath, destination.path));
    ConvertOneFile(row.sourcePath, destination.path, BuildOptions(), formatNumber);
}

void BatchConverter::ConvertFolderEntry(const QString &folder, const QString &rule, const QString &destinationSpec,
                                        int formatNumber, const QString &extension)
{
    const QString masks = ManualList::RuleMasks(rule);
    const QString excludeWords = ManualList::RuleExcludeWords(rule);
    QString maskError;
    MatchesWordList(QString(), excludeWords.toLower(), maskError);
    if (!maskError.isEmpty()) {
        m_log.AddErrorLine(CantConvert(folder + masks, maskError));
        return;
    }
    // Masks may be separated by line breaks as well as by ";".
    ThhFindFile finder;
    finder.SetFilter(SplitWordList(masks).join(';'));
    finder.SetDirectory(folder);
    finder.SetRecurse(ManualList::RuleIncludesSubFolders(rule));
    finder.SetExcludeWords(excludeWords);
    finder.SetProcessPendingEvents([] { QCoreApplication::processEvents(); });
    finder.Execute();
    if (finder.FileCount() == 0) {
        m_log.AddErrorLine(CantConvert(folder + masks, Tr("\"Can't find files\"")));
        return;
    }
    // The files are listed before the first is converted, so outputs written
    // into the searched folders are never taken for sources; they are
    // converted in the finder's sorted order.
    QStringList files;
    for (const QString &file : finder.FoundFiles()) {
        QString ignored;
        if (IsTemporaryFile(file) ||
            (!excludeWords.isEmpty() && MatchesWordList(file.toLower(), excludeWords.toLower(), ignored)))
            continue;
        files << file;
    }
    int foundFileCount = 0;
    for (const QString &file : std::as_const(files)) {
        ++foundFileCount;
        if (m_stopRequested && AskStop()) {
            m_stopRequested = true; // asked again before the next list entry
            m_filesLeft += int(files.size()) - foundFileCount + 1;
            return;
        }
        const DestinationPath destination =
            BuildDestinationPath(file, SpecifiedFileSpec(destinationSpec, extension), extension, folder);
        if (destination.path.isEmpty()) {
            m_log.AddErrorLine(CantConvert(file, NoDestinationReason(destination)));
            continue;
        }
        Q_EMIT FileStarted(foundFileCount, int(files.size()), file);
        Q_EMIT StatusChanged(Tr("Converting Folder \"%1\" (No.%2 File: %3 to %4)")
                                 .arg(folder)
                                 .arg(foundFileCount)
                                 .arg(file, destination.path));
        ConvertOneFile(file, destination.path, BuildOptions(), formatNumber);
    }
}

QString BatchConverter::SpecifiedFileSpec(const QString &destinationSpec, const QString &extension) const
{
    if (QFileInfo(destinationSpec).isDir())
        return destinationSpec;
    const QFileInfo spec(destinationSpec);
    if (spec.fileName().isEmpty() || ('.' + spec.suffix()).compare(extension, Qt::CaseInsensitive) != 0)
        return destinationSpec;
    const qsizetype slash = destinationSpec.lastIndexOf('/');
    return destinationSpec.left(slash + 1) + "[Specified File]'" + destinationSpec.mid(slash + 1) + '\'';
}

QString BatchConverter::BuildOptions() const
{
    const int formatNumber = m_formats.SelectedNumber().toInt();
    return BuildConversionOptions(m_options, m_outputSettingsBlock ? m_outputSettingsBlock(formatNumber) : QString());
}

bool BatchConverter::ConvertOneFile(const QString &source, const QString &destination, const QString &options,
                                    int formatNumber)
{
    // The file really written is the one logged, checked and remembered.
    const QString written = WrittenDestination(destination);
    QString error = CheckBeforeConversion(source, written);
    const FileStamp read = FileStamp::Of(source);
    if (error.isEmpty())
        error = ConvertDocument(source, destination, formatNumber, options);
    if (error.isEmpty() && m_running)
        m_written.Record(written, source);
    if (error.isEmpty() && m_deleteSource)
        error = DeleteSource(source, written, options, read);
    if (error.isEmpty()) {
        m_log.AddSuccessLine(source, written);
        return true;
    }
    m_log.AddErrorLine(CantConvert(source, error));
    return false;
}

QString BatchConverter::ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                                        const QString &options)
{
    try {
        return m_backend.ConvertDocument(source, destination, formatNumber, options);
    } catch (const std::exception &exception) {
        const QString error = QString::fromUtf8(exception.what());
        return error.isEmpty() ? Tr("unknown failure") : error;
    }
}

QString BatchConverter::CheckBeforeConversion(const QString &source, const QString &written)
{
    // Two sources of one batch that map to one output: the later one waits
    // for another run rather than overwrite the earlier one's output.
    if (const QString taker = m_running ? m_written.TakenBy(written) : QString(); !taker.isEmpty())
        return Tr("%1 was already written from %2 in this conversion").arg(written, taker);
    if (!FileInUse(source))
        return QString();
    m_log.AddLogLine(Tr("%1        Waiting up to %2 seconds for another program to finish writing %3")
                         .arg(m_log.TimeText())
                         .arg(m_sourceWaitBound.count())
                         .arg(source));
    if (WaitForWritersToClose(source, QDeadlineTimer(m_sourceWaitBound), [this] { return m_stopRequested; }))
        return QString();
    return Tr("%1 is still open for writing by another program").arg(source);
}

QString BatchConverter::DeleteSource(const QString &source, const QString &written, const QString &options,
                                     const FileStamp &read)
{
    // Nothing is lost: the source goes only when this run's output is really
    // there, and only as the conversion read it.
    const QString firstOutput = FirstOutputFileOf(written, options);
    if (FileSizeOf(firstOutput) <= 0)
        return Tr("%1 was not written, so %2 was not deleted").arg(firstOutput, source);
    if (!WaitForWritersToClose(source, QDeadlineTimer(m_sourceWaitBound), [this] { return m_stopRequested; }))
        return Tr("%1 is open for writing by another program, so it was not deleted").arg(source);
    if (FileStamp::Of(source) != read)
        return Tr("%1 changed during its conversion, so it was not deleted").arg(source);
    QFile file(source);
    if (!file.remove())
        return Tr("Can't delete %1, error reason is %2").arg(source, file.errorString());
    return QString();
}

void BatchConverter::CountEntriesLeft(int firstIndex, int &foldersLeft)
{
    for (int index = firstIndex; index < m_list.Rows().size(); ++index) {
        const ManualListRow &row = m_list.Rows().at(index);
        if (!row.checked)
            continue;
        if (row.isFolder)
            ++foldersLeft;
        else
            ++m_filesLeft;
    }
}

bool BatchConverter::AskStop()
{
    if (!m_confirmStop || m_confirmStop())
        return true;
    m_stopRequested = false;
    return false;
}
