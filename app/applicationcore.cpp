#include "applicationcore.h"

#include "applicationdir.h"
#include "documentdispatcher.h"
#include "ghostscriptrenderer.h"
#include "officesession.h"
#include "printservice.h"
#include "translation.h"
#include "unowordapplicationfactory.h"

namespace {
QString PendingWatchFilesPath()
{
    return DataDir() + QStringLiteral("watchpending.txt");
}
} // namespace

ApplicationCore::ApplicationCore(QObject *parent)
    : QObject(parent)
    , m_settings(DataDir() + QStringLiteral("set.ini"))
    , m_log(DataDir(), true)
    , m_watches(DataDir() + QStringLiteral("watcher.ini"))
    , m_intake(m_watches, m_log)
{
    // The bounds on the office and on other programs come from the settings,
    // so they are read before anything is started.
    m_settings.LoadSettings();
    m_intake.SetSettleTime(std::chrono::milliseconds(m_settings.WatchSettleMilliseconds()));
    m_watches.LoadWatchList();
    m_office = std::make_unique<UnoWordApplicationFactory>(std::chrono::seconds(m_settings.OfficeTimeoutSeconds()));
    m_renderer = std::make_unique<GhostscriptRenderer>(m_settings.ProgramTimeoutSeconds());
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    services.locateGhostscript = [this] { return m_renderer->LocateGhostscript(); };
    services.programDir = ApplicationDir();
    m_session = std::make_unique<OfficeSession>(*m_office, services);
    DispatcherSettings dispatcherSettings;
    dispatcherSettings.programDir = ApplicationDir();
    dispatcherSettings.waitBound = std::chrono::seconds(m_settings.OfficeTimeoutSeconds());
    dispatcherSettings.helperTimeoutSeconds = m_settings.ProgramTimeoutSeconds();
    dispatcherSettings.printerJobCount = PrinterJobCount;
    m_dispatcher = std::make_unique<DocumentDispatcher>(*m_session, *m_renderer, dispatcherSettings);
    m_batch = std::make_unique<BatchConverter>(
        m_list, m_formats, m_log, *m_dispatcher, m_options,
        [this](int formatNumber) { return m_outputSettings.OutputSettingsBlock(formatNumber); });
    m_batch->SetBuildFormatList([this] { return BuildDestinationFormatList(); });
    ApplySettings();
}

ApplicationCore::~ApplicationCore() = default;

void ApplicationCore::ApplySettings()
{
    if (!m_settings.Language().isEmpty())
        SetInterfaceLanguage(m_settings.Language());
    m_log.SetCreateLogFile(m_settings.CreateLogFile());
    m_batch->SetDeleteSourceAfterConversion(m_settings.DeleteSourceAfterConversion());
    m_options.textDelimitedIndex = m_settings.TextFileDelimitedFormat();
}

QString ApplicationCore::BuildDestinationFormatList()
{
    m_settings.LoadSettings();
    ApplySettings();
    const WordResult<WordCapabilities> capabilities = m_office->Capabilities();
    if (!capabilities.Ok()) {
        const QString error = m_formats.MarkFailed();
        m_log.AddErrorLine(error);
        return error;
    }
    QList<ConverterDescription> converters;
    for (const WordFileConverter &converter : capabilities.value.fileConverters)
        converters << ConverterDescription{converter.saveFormat, converter.formatName, converter.extensions,
                                           converter.canSave};
    m_formats.Build(capabilities.value.version, converters, m_settings.ManualDestinationFileFormat());
    ChooseDestinationFormat(m_formats.SelectedPosition());
    return QString();
}

void ApplicationCore::ChooseDestinationFormat(int position)
{
    m_settings.SetManualDestinationFileFormat(m_formats.ChooseEntry(position));
}

void ApplicationCore::StartWatches()
{
    m_watchesStarted = true;
    m_watches.StartWatches();
    m_intake.Resume(TakePendingWatchFiles(PendingWatchFilesPath()));
}

int ApplicationCore::Shutdown()
{
    // Files not yet complete are converted at the next start; runs that
    // watched nothing leave the last run's list alone. The watch list was
    // saved with each change: saving it again here would undo the changes
    // another instance made meanwhile.
    if (m_watchesStarted)
        SavePendingWatchFiles(PendingWatchFilesPath(), m_intake.WaitingFiles());
    m_watches.StopAllWatches();
    m_session->EndOfficeSession();
    m_log.SaveLogFiles();
    m_settings.Flush();
    return int(m_log.ErrorLines().size());
}
