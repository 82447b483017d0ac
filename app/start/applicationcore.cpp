/*
 * Builds the objects of a run on top of each other and takes them down in reverse. The settings
 * are read first, because the office, the renderer and the queue get their time bounds and office
 * count from them. BuildDestinationFormatList then fills the format list from the office's
 * converters, and MakeRequest turns a position in that list into a request for the queue.
 */
#include "app/start/applicationcore.h"

#include "app/start/logonentry.h"
#include "core/interfaces/officebackend.h"
#include "desktop/sendkeythread.h"
#include "engines/bridge/unowordapplicationfactory.h"
#include "engines/documents/printservice.h"
#include "postscript/ghostscript/ghostscriptrenderer.h"
#include "postscript/pdf/pdfclaimcheck.h"
#include "productversion.h"
#include "support/files/applicationdir.h"
#include "support/files/programtempfolder.h"
#include "support/translation/translation.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
QString WatchJournalPath()
{
    return DataDir() + QStringLiteral("watchpending.txt");
}
} // namespace

// The initializers run in the order the header declares the members, so m_watches and m_log exist
// before m_intake takes them. The pointers stay null until the body fills them.
ApplicationCore::ApplicationCore(QObject *parent)
    : QObject(parent)
    , m_settings(DataDir() + QStringLiteral("set.ini"))
    , m_log(DataDir(), true)
    , m_watches(DataDir() + QStringLiteral("watcher.ini"))
    , m_intake(m_watches, m_log, WatchJournalPath())
    , m_watchOwnership(DataDir() + QStringLiteral("watcher.ini"))
{
    // What a killed run left (a kept print file, a staged output folder)
    // goes before this run makes its own.
    RemoveLeftTemporaryFolders();
    // The bounds on the office and on other programs come from the settings,
    // so they are read before anything is started.
    m_settings.LoadSettings();
    // The intake was built before the settings were read, so its settle time follows here.
    m_intake.SetSettleTime(std::chrono::milliseconds(m_settings.WatchSettleMilliseconds()));
    m_watches.LoadWatchList();
    m_office = std::make_unique<UnoWordApplicationFactory>(std::chrono::seconds(m_settings.OfficeTimeoutSeconds()),
                                                           m_settings.OfficeLimitMegabytes(), &m_offices);
    m_renderer = std::make_unique<GhostscriptRenderer>(
        m_settings.ProgramTimeoutSeconds(), GhostscriptRenderer::Processes::KeptRunning, m_settings.OfficeProcesses());
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    services.locateGhostscript = [this] { return m_renderer->LocateGhostscript(); };
    services.programDir = ApplicationDir();
    services.recycling = {m_settings.OfficeRecycleDocuments(), m_settings.OfficeRecycleMegabytes()};
    services.roster = &m_offices;
    DispatcherSettings dispatcherSettings;
    dispatcherSettings.waitBound = std::chrono::seconds(m_settings.OfficeTimeoutSeconds());
    dispatcherSettings.helperTimeoutSeconds = m_settings.ProgramTimeoutSeconds();
    dispatcherSettings.printerJobCount = PrinterJobCount;
    dispatcherSettings.pdfClaimCheck = CheckPdfClaim;
    m_queue = std::make_unique<ConversionQueue>(
        m_log,
        [this, services, dispatcherSettings] {
            // The queue keeps this function beyond the constructor, so services and
            // dispatcherSettings are captured as copies. The office and the renderer are passed as
            // the shared objects themselves and must outlive the queue; the member order in the
            // header sees to that.
            return std::make_unique<OfficeBackend>(*m_office, services, *m_renderer, dispatcherSettings,
                                                   SendKeyThreadWatchdogs());
        },
        m_settings.OfficeProcesses(), &m_metrics);
    m_watchConversion = std::make_unique<WatchConversion>(
        m_watches, m_intake, *m_queue, m_formats, m_log,
        [this](const QString &source, const QString &destination, int formatPosition) {
            // Options and output settings are taken as they stand when this function is called,
            // not as they were at the start.
            return MakeRequest(ConversionSource{source}, destination, ChoicesAt(formatPosition));
        });
    // Needs m_queue, so it comes after the queue is made.
    ApplySettings();
}

// Defined here because the header only forward-declares the renderer and the office factory, and
// unique_ptr needs their full types to delete them.
ApplicationCore::~ApplicationCore() = default;

// Hands loaded values to the objects that work by them, at the start and again at each
// BuildDestinationFormatList. The office count and the bounds given to the office and the renderer
// stay as the constructor passed them.
void ApplicationCore::ApplySettings()
{
    // Rewritten at every load, so a program that moved is started from where it is now.
    LogonEntry().Update(m_settings.AutoRunAtStartup(), QCoreApplication::applicationFilePath());
    if (!m_settings.Language().isEmpty())
        SetInterfaceLanguage(m_settings.Language());
    m_log.SetCreateLogFile(m_settings.CreateLogFile());
    m_queue->SetSourceWaitBound(std::chrono::seconds(m_settings.OfficeTimeoutSeconds()));
    m_options.textDelimitedIndex = m_settings.TextFileDelimitedFormat();
}

QString ApplicationCore::BuildDestinationFormatList()
{
    m_settings.LoadSettings();
    ApplySettings();
    const WordResult<WordCapabilities> capabilities = m_office->Capabilities();
    if (!capabilities.Ok()) {
        const QString error = m_formats.MarkFailed(capabilities.error);
        m_log.AddErrorLine(error);
        return error;
    }
    // Reached only when the office answered, so a failed call leaves the number of an earlier
    // success in place.
    m_officeMajorVersion = DestinationFormatList::MajorVersion(capabilities.value.version);
    QList<ConverterDescription> converters;
    for (const WordFileConverter &converter : capabilities.value.fileConverters)
        converters << ConverterDescription{converter.saveFormat, converter.formatName, converter.extensions,
                                           converter.canSave};
    m_formats.Build(capabilities.value.version, converters, m_settings.ManualDestinationFileFormat());
    // Takes the same way as a user's pick, so the position selected after Build is stored in the
    // settings too.
    ChooseDestinationFormat(m_formats.SelectedPosition());
    return QString();
}

void ApplicationCore::ChooseDestinationFormat(int position)
{
    // What is stored is the text ChooseEntry returns for the format, not the position, which
    // counts only within the list of this run.
    m_settings.SetManualDestinationFileFormat(m_formats.ChooseEntry(position));
}

void ApplicationCore::StartWatches()
{
    // A start with no watches leaves them to whoever has some.
    if (m_watches.Count() == 0)
        return;
    // Taken before any watch starts, so that two processes do not work through the same watch list
    // and journal.
    if (!m_watchOwnership.Take()) {
        m_log.AddTimedLine(Tr("The folder watches run in another start of %1, so they are not started here")
                               .arg(QStringLiteral(PRODUCT_NAME)));
        return;
    }
    m_watches.StartWatches();
    m_intake.Resume();
}

void ApplicationCore::FinishWatchedFiles()
{
    // The watches stop first, so they report no new files while the conversion ends. Unlike
    // Shutdown, this keeps the queue and the watch conversion object.
    m_watches.StopAllWatches();
    m_watchConversion->Stop();
}

RequestChoices ApplicationCore::ChoicesAt(int formatPosition) const
{
    // Returns copies, so a route can change its choices without touching the window's.
    return {formatPosition, m_options, m_outputSettings};
}

ConversionRequest ApplicationCore::MakeRequest(ConversionSource source, const QString &destination,
                                               const RequestChoices &choices) const
{
    // The number selects the Ghostscript output and the direct PDF setting below; toInt makes it 0
    // when the text is no number.
    const int formatNumber = m_formats.FormatNumberAt(choices.formatPosition).toInt();
    const OutputFormatSettings &output = choices.outputSettings;
    return ConversionRequest(std::move(source), destination,
                             {formatNumber, m_formats.FormatExtensionAt(choices.formatPosition).value},
                             {choices.options, output.GhostscriptOutputOf(formatNumber), {},
                              output.DirectPdfOf(formatNumber)},
                             m_settings.DeleteSourceAfterConversion());
}

QString ApplicationCore::OfficeVersionText() const
{
    return m_officeMajorVersion >= 0 ? QString::number(m_officeMajorVersion) : QString();
}

int ApplicationCore::Shutdown()
{
    // The watched files without a line are in the journal already, for the
    // next start. The watch list was saved with each change: saving it again
    // here would undo the changes another instance made meanwhile.
    m_watches.StopAllWatches();
    // Goes before the queue, which it refers to. After these two resets Queue() and
    // FinishWatchedFiles() must not be called, as both dereference the pointers.
    m_watchConversion.reset();
    m_queue.reset();
    // Saved after the queue has ended, so the lines of the files in flight are included.
    m_log.SaveLogFiles();
    m_settings.Flush();
    return ExitCodeFor(m_log.ErrorLines().size());
}

int ApplicationCore::ExitCodeFor(qsizetype errorLines)
{
    // A parent process sees only the low eight bits: 256 error lines would read as 0, but give 255
    // here, while 3 give 3.
    constexpr qsizetype kHighestExitCode = 255;
    return int(std::min(errorLines, kHighestExitCode));
}
