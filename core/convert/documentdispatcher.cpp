#include "core/convert/documentdispatcher.h"

#include "core/convert/converterhelper.h"
#include "core/convert/officesession.h"
#include "core/convert/outputfiles.h"
#include "core/convert/picturedocument.h"
#include "core/convert/pluginmacros.h"
#include "core/convert/stagedoutput.h"
#include "core/interfaces/postscriptrenderer.h"
#include "core/state/formatgroups.h"
#include "support/files/applicationdir.h"
#include "support/files/filelib.h"
#include "support/files/programtempfolder.h"
#include "support/text/textlib.h"
#include "support/translation/translation.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <exception>
#include <utility>

namespace {

constexpr int kPollMilliseconds = 50;
// Hexadecimal digits of a print file's name.
constexpr int kPrintFileNameLength = 16;

// Waits until done answers true or the deadline passes; true when done. The
// dispatcher runs on a queue worker's thread, so waiting holds up no window.
template <typename Done>
bool WaitUntil(Done done, const QDeadlineTimer &deadline)
{
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMilliseconds);
    }
    return true;
}

bool SamePath(const QString &first, const QString &second)
{
    return QString::compare(QDir::cleanPath(first), QDir::cleanPath(second), Qt::CaseInsensitive) == 0;
}

// Empty when the conversion wrote the file with some content.
QString Written(const QString &path)
{
    return FileSizeOf(path) > 0 ? QString() : Tr("The conversion did not create %1").arg(path);
}

// The same for Ghostscript, which may write a file per page, named by the
// format's page pattern: the staged folder of the destination holds only
// what this run wrote, so every file there is one of its pages.
QString WrittenPages(const QString &stagedDestination)
{
    const QFileInfoList files = QFileInfo(stagedDestination).dir().entryInfoList(QDir::Files | QDir::Hidden);
    if (files.isEmpty())
        return Written(stagedDestination);
    for (const QFileInfo &file : files) {
        if (QString error = Written(file.absoluteFilePath()); !error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace

DocumentDispatcher::DocumentDispatcher(OfficeSession &session, PostScriptRenderer &renderer,
                                       DispatcherSettings settings, DialogWatchdogFactory watchdogs)
    : m_session(session)
    , m_renderer(renderer)
    , m_settings(std::move(settings))
    , m_watchdogs(std::move(watchdogs))
    , m_stagingFolders(std::make_shared<StagingFolders>())
{
    // A thread kept for the batch: one started for every file cost more than many a pass.
    m_passThread.setMaxThreadCount(1);
    m_passThread.setExpiryTimeout(-1);
    if (m_settings.helperDir.isEmpty())
        m_settings.helperDir = HelperDir();
    if (m_settings.pluginDir.isEmpty())
        m_settings.pluginDir = ResourceDir();
}

DocumentDispatcher::~DocumentDispatcher()
{
    if (m_passInFlight.valid())
        m_passInFlight.wait();
    if (m_keepTemporaryFolder && m_temporaryDir)
        m_temporaryDir->setAutoRemove(false);
}

ConversionEnd DocumentDispatcher::Committed(StagedOutput &staged, const QString &error, const PdfClaim &claim) const
{
    QString failure = error;
    if (failure.isEmpty() && claim.Any()) {
        const QString output = staged.Destination();
        const QStringList missing = m_settings.pdfClaimCheck
                                        ? m_settings.pdfClaimCheck(output, claim)
                                        : QStringList{Tr("no check of such files is available")};
        if (!missing.isEmpty())
            failure = PdfClaimError(output, claim, missing);
    }
    if (!failure.isEmpty())
        return {staged.FailureReason(failure), {}};
    const Result<QStringList> committed = staged.Commit();
    return {committed.error, committed.Ok() ? committed.value : QStringList()};
}

QString DocumentDispatcher::StartOfficeSession()
{
    return m_session.StartOfficeSession();
}

QString DocumentDispatcher::TemporaryFolder()
{
    // QTemporaryDir makes the folder readable by its owner only.
    if (!m_temporaryDir)
        m_temporaryDir = std::make_unique<QTemporaryDir>(TempFolder() + QLatin1String("work-XXXXXX"));
    return m_temporaryDir->isValid() ? m_temporaryDir->path() + '/' : QString();
}

QString DocumentDispatcher::PrintFileOf(const QString &destination)
{
    // A short hash of the destination's name: any name length fits, with room
    // for the lock file the office puts beside the file it writes. The name
    // need not be unique: a file of the same name waits for the pass before.
    const QByteArray name =
        QCryptographicHash::hash(QFileInfo(destination).fileName().toUtf8(), QCryptographicHash::Sha1).toHex();
    QString folder = TemporaryFolder();
    if (folder.isEmpty())
        folder = QFileInfo(destination).absolutePath() + '/';
    return folder + QString::fromLatin1(name.left(kPrintFileNameLength)) + QLatin1String(".pdf");
}

QString DocumentDispatcher::GhostscriptProgram()
{
    QString program = m_session.GhostscriptProgramPath();
    // The direct route runs without the office session, which may not have started.
    if (program.isEmpty())
        program = m_renderer.LocateGhostscript();
    return program;
}

QString DocumentDispatcher::ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                                            const ConversionOptions &options)
{
    const ConversionEnd end = StartConversion(source, destination, formatNumber, options).get();
    m_writtenFiles = end.writtenFiles;
    return end.error;
}

std::shared_future<ConversionEnd> DocumentDispatcher::StartConversion(const QString &source,
                                                                      const QString &destination, int formatNumber,
                                                                      const ConversionOptions &options)
{
    // Found by its bytes, such a file cannot be opened by a name in text.
    if (HoldsUndecodableName(source))
        return EndedConversion({Tr("The name of %1 is not valid UTF-8").arg(source), {}});
    // Bracketed names trouble the office: the output gets parentheses, and
    // the source is converted from a copy named that way.
    const QString bracketFreeSource = ReplaceBrackets(source);
    const QString bracketFreeDestination = WrittenDestination(destination);
    if (SamePath(bracketFreeSource, bracketFreeDestination) || SamePath(source, destination))
        return EndedConversion({Tr("Destination File Name can't be same as Source File Name"), {}});

    QString workSource = source;
    QString sourceCopy;
    const auto removeCopy = qScopeGuard([&sourceCopy] {
        if (!sourceCopy.isEmpty())
            QFile::remove(sourceCopy);
    });
    try {
        if (bracketFreeSource != source) {
            const QString folder = TemporaryFolder();
            const QString copy = folder + QFileInfo(bracketFreeSource).fileName();
            const QDeadlineTimer deadline{m_settings.waitBound};
            if (folder.isEmpty() || !CopyFileWithRetry(source, copy, [&deadline] { return deadline.hasExpired(); }))
                return EndedConversion({Tr("can not copy %1 to %2").arg(source, copy), {}});
            sourceCopy = copy;
            workSource = copy;
        }
        return Convert(workSource, bracketFreeDestination, formatNumber, options);
    } catch (const std::exception &error) {
        return EndedConversion({QString::fromLocal8Bit(error.what()), {}});
    }
}

std::shared_future<ConversionEnd> DocumentDispatcher::Convert(const QString &source, const QString &destination,
                                                              int formatNumber, const ConversionOptions &options)
{
    const QString folder = QFileInfo(destination).absolutePath();
    if (!QDir().mkpath(folder))
        return EndedConversion({Tr("%1 directory can't be created").arg(folder), {}});

    auto staged = std::make_shared<StagedOutput>(destination, m_stagingFolders, options.placement);
    if (QString error = staged->Error(); !error.isEmpty())
        return EndedConversion({error, {}});
    m_ghostscriptPass = nullptr;
    const QString error = ConvertRoute(source, *staged, formatNumber, options);
    std::function<QString()> pass = std::exchange(m_ghostscriptPass, nullptr);
    const PdfClaim claim = OutputClaim(options, formatNumber);
    if (!error.isEmpty() || !pass)
        return EndedConversion(Committed(*staged, error, claim));
    // The passes run one after another on one thread: one Ghostscript run and
    // two print files at most, whatever the batch.
    auto run = std::make_shared<std::packaged_task<ConversionEnd()>>([this, pass = std::move(pass), staged,
                                                                      claim]() mutable {
        ConversionEnd end;
        try {
            end = Committed(*staged, pass(), claim);
        } catch (const std::exception &exception) {
            end = Committed(*staged, QString::fromLocal8Bit(exception.what()), claim);
        }
        // The staging folder goes now, not when the last copy of the future does.
        staged.reset();
        return end;
    });
    m_passInFlight = run->get_future().share();
    m_passThread.start([run] { (*run)(); });
    return m_passInFlight;
}

void DocumentDispatcher::EndBatch()
{
    if (m_passInFlight.valid())
        m_passInFlight.wait();
    m_stagingFolders->RemoveKept();
}

QString DocumentDispatcher::ConvertRoute(const QString &source, StagedOutput &staged, int formatNumber,
                                         const ConversionOptions &options)
{
    const QString destination = staged.Destination();
    if (IsPrintFileSource(source) && IsGhostscriptFormat(formatNumber)) {
        const QString error = m_renderer.RunGhostscript(GhostscriptProgram(), source, destination, options.ghostscript,
                                                        GhostscriptInput::SourceFile, {});
        return error.isEmpty() ? WrittenPages(destination) : error;
    }
    // The office would open PostScript as plain text and write out its code.
    if (IsPostScriptSource(source))
        return Tr("a PostScript file converts only to the formats that Ghostscript makes");
    const QString error = ConvertInOffice(source, destination, formatNumber, options);
    // An office that died or hung under a file may be at fault rather than
    // the file: one more try, in a new office.
    if (error.isEmpty() || !m_session.OfficeLost())
        return error;
    staged.Clear();
    return ConvertInOffice(source, destination, formatNumber, options);
}

QString DocumentDispatcher::ConvertInOffice(const QString &source, const QString &destination, int formatNumber,
                                            const ConversionOptions &options)
{
    if (const QString error = StartOfficeSession(); !error.isEmpty())
        return error;
    WordApplication *application = m_session.Application();
    if (!application)
        return Tr("The office session is not running");

    QString documentSource = source;
    QString helperHtml;
    const auto removeHelperHtml = qScopeGuard([&helperHtml] {
        if (!helperHtml.isEmpty())
            QFile::remove(helperHtml);
    });
    if (NeedsConverterHelper(source) && m_session.OfficeVersion() >= 12) {
        const QString folder = TemporaryFolder();
        if (folder.isEmpty())
            return Tr("The temporary folder can't be created");
        helperHtml = ConverterHelperHtmlPath(folder, source);
        const QString error = ConverterHelper(m_settings.helperDir + QLatin1String(kConverterHelperName), source,
                                              helperHtml, m_settings.helperTimeoutSeconds);
        if (!error.isEmpty())
            return error;
        documentSource = helperHtml;
    }

    const auto documentDone = qScopeGuard([this] { m_session.DocumentDone(); });
    WordDriver driver(*application, [this] { m_session.EndAfterFailedOpen(); },
                      PluginModulePath(m_settings.pluginDir), m_watchdogs);
    WordResult<std::unique_ptr<WordDocument>> opened = driver.OpenDocument(documentSource, destination, options.state);
    if (!opened.Ok())
        return opened.error;
    if (IsPrintFormat(formatNumber))
        return PrintRoute(driver, std::move(opened.value), destination, formatNumber, options);
    const QString error =
        driver.SaveDocument(std::move(opened.value), documentSource, destination, formatNumber, options);
    return error.isEmpty() ? Written(destination) : error;
}

QString DocumentDispatcher::PrintRoute(WordDriver &driver, std::unique_ptr<WordDocument> document,
                                       const QString &destination, int formatNumber, const ConversionOptions &options)
{
    const QString printFile = PrintFileOf(destination);
    // Destinations of the same name share a print file: a pass still reading it ends first.
    if (printFile == m_printFileInFlight && m_passInFlight.valid())
        m_passInFlight.wait();
    RemoveFileIfPresent(printFile);
    const WordResult<int> printed = driver.PrintDocument(std::move(document), printFile, options.state);
    if (!printed.Ok())
        return printed.error;
    if (QString error = WaitForPrintFile(printFile); !error.isEmpty())
        return error;
    if (QString error = WaitForPrinterQueue(); !error.isEmpty())
        return error;
    if (IsPictureDocumentFormat(formatNumber)) {
        WordApplication *application = m_session.Application();
        if (!application)
            return Tr("The office session is not running");
        const QString error = AssemblePictureDocument(*application, m_renderer, printed.value, GhostscriptProgram(),
                                                      printFile, options.ghostscript, destination,
                                                      OfficeSaveFormat(formatNumber));
        return FinishedPrintFile(printFile, error.isEmpty() ? Written(destination) : error);
    }
    // The office is done with the file: Convert runs this pass on while the office takes the next one.
    m_printFileInFlight = printFile;
    m_ghostscriptPass = [this, printFile, destination, settings = options.ghostscript,
                          program = GhostscriptProgram()] {
        const QString error = m_renderer.RunGhostscript(program, printFile, destination, settings,
                                                        GhostscriptInput::PrintFile, {});
        return FinishedPrintFile(printFile, error.isEmpty() ? WrittenPages(destination) : error);
    };
    return {};
}

// The print file of a failed finish is kept to look into; the next start of
// the program removes it.
QString DocumentDispatcher::FinishedPrintFile(const QString &printFile, const QString &error)
{
    if (error.isEmpty())
        QFile::remove(printFile);
    else
        m_keepTemporaryFolder = true;
    return error;
}

// PrintOut returns when the file is complete, so there is as a rule nothing to
// wait for and no settling time; the bounded wait covers a print service that
// writes the file later.
QString DocumentDispatcher::WaitForPrintFile(const QString &printFile)
{
    const QDeadlineTimer deadline{m_settings.waitBound};
    const bool complete = WaitUntil([&printFile] { return QFileInfo::exists(printFile); }, deadline);
    return complete ? QString()
                    : Tr("The print file %1 was not complete within %2 seconds")
                          .arg(printFile)
                          .arg(m_settings.waitBound.count());
}

// A queue that cannot be read (-1) counts as empty.
QString DocumentDispatcher::WaitForPrinterQueue()
{
    if (!m_settings.printerJobCount)
        return {};
    const QString printer = m_session.PrinterName();
    const QDeadlineTimer deadline{m_settings.waitBound};
    const bool empty = WaitUntil([&] { return m_settings.printerJobCount(printer) < 1; }, deadline);
    return empty ? QString()
                 : Tr("The print queue of %1 did not empty within %2 seconds")
                       .arg(printer)
                       .arg(m_settings.waitBound.count());
}
