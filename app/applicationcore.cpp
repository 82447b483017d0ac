/*
 * Builds the objects of a run in the order they depend on each other, feeds the stored settings
 * into them and ends them again. The constructor chains office, session, dispatcher and batch,
 * then ApplySettings hands the settings to the parts that use them. BuildDestinationFormatList
 * reloads the settings, asks the office for its converters and stores the resulting choice; the
 * batch is given a function that calls it. Shutdown stops the work before it saves the logs and
 * settings.
 */
#include "applicationcore.h"

#include "applicationdir.h"
#include "documentdispatcher.h"
#include "ghostscriptrenderer.h"
#include "logonentry.h"
#include "officesession.h"
#include "printservice.h"
#include "translation.h"
#include "unowordapplicationfactory.h"

#include <QCoreApplication>
#include <algorithm>

ApplicationCore::ApplicationCore(QObject *parent)
    : QObject(parent)
    , m_settings(DataDir() + QStringLiteral("set.ini"))
    , m_log(DataDir(), true)
    , m_watches(DataDir() + QStringLiteral("watcher.ini"))
{
    m_watches.LoadWatchList();
    // The bounds on the office and on other programs come from the settings,
    // so they are read before anything is started.
    m_settings.LoadSettings();
    m_office = std::make_unique<UnoWordApplicationFactory>(std::chrono::seconds(m_settings.OfficeTimeoutSeconds()));
    m_renderer = std::make_unique<GhostscriptRenderer>(m_settings.ProgramTimeoutSeconds());
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    services.locateGhostscript = [this] { return m_renderer->LocateGhostscript(); };
    services.programDir = ApplicationDir();
    // The office factory is dereferenced here, and the session and renderer below for the
    // dispatcher, so each must already exist at that point.
    m_session = std::make_unique<OfficeSession>(*m_office, services);
    DispatcherSettings dispatcherSettings;
    dispatcherSettings.waitBound = std::chrono::seconds(m_settings.OfficeTimeoutSeconds());
    dispatcherSettings.helperTimeoutSeconds = m_settings.ProgramTimeoutSeconds();
    dispatcherSettings.printerJobCount = PrinterJobCount;
    m_dispatcher = std::make_unique<DocumentDispatcher>(*m_session, *m_renderer, dispatcherSettings);
    // The output settings are fetched through a function, so the batch gets them as they stand
    // when it asks, not as they are now.
    m_batch = std::make_unique<BatchConverter>(
        m_list, m_formats, m_log, *m_dispatcher, m_options,
        [this](int formatNumber) { return m_outputSettings.OutputSettingsBlock(formatNumber); });
    m_batch->SetBuildFormatList([this] { return BuildDestinationFormatList(); });
    // Comes last because it dereferences m_batch.
    ApplySettings();
}

// Defaulted here, where the types behind the unique_ptr members are complete: deleting them needs
// more than a forward declaration.
ApplicationCore::~ApplicationCore() = default;

void ApplicationCore::ApplySettings()
{
    // Rewritten at every load, so a program that moved is started from where it is now.
    LogonEntry().Update(m_settings.AutoRunAtStartup(), QCoreApplication::applicationFilePath());
    // An empty setting leaves the interface language as it is.
    if (!m_settings.Language().isEmpty())
        SetInterfaceLanguage(m_settings.Language());
    m_log.SetCreateLogFile(m_settings.CreateLogFile());
    m_batch->SetDeleteSourceAfterConversion(m_settings.DeleteSourceAfterConversion());
    m_batch->SetSourceWaitBound(std::chrono::seconds(m_settings.OfficeTimeoutSeconds()));
    m_options.textDelimitedIndex = m_settings.TextFileDelimitedFormat();
}

QString ApplicationCore::BuildDestinationFormatList()
{
    m_settings.LoadSettings();
    ApplySettings();
    const WordResult<WordCapabilities> capabilities = m_office->Capabilities();
    if (!capabilities.Ok()) {
        // One text serves the list, the log and the caller. Returning here keeps the major version
        // found by an earlier successful call.
        const QString error = m_formats.MarkFailed(capabilities.error);
        m_log.AddErrorLine(error);
        return error;
    }
    m_officeMajorVersion = DestinationFormatList::MajorVersion(capabilities.value.version);
    QList<ConverterDescription> converters;
    for (const WordFileConverter &converter : capabilities.value.fileConverters)
        converters << ConverterDescription{converter.saveFormat, converter.formatName, converter.extensions,
                                           converter.canSave};
    m_formats.Build(capabilities.value.version, converters, m_settings.ManualDestinationFileFormat());
    // Takes the same path as a user's pick, so the stored setting follows the entry that is
    // selected in the new list.
    ChooseDestinationFormat(m_formats.SelectedPosition());
    return QString();
}

void ApplicationCore::ChooseDestinationFormat(int position)
{
    m_settings.SetManualDestinationFileFormat(m_formats.ChooseEntry(position));
}

QString ApplicationCore::OfficeVersionText() const
{
    return m_officeMajorVersion >= 0 ? QString::number(m_officeMajorVersion) : QString();
}

int ApplicationCore::Shutdown()
{
    // The watch list was saved with each change: saving it again here would
    // undo the changes another instance made meanwhile.
    m_watches.StopAllWatches();
    m_session->EndOfficeSession();
    m_log.SaveLogFiles();
    m_settings.Flush();
    return ExitCodeFor(m_log.ErrorLines().size());
}

int ApplicationCore::ExitCodeFor(qsizetype errorLines)
{
    constexpr qsizetype kHighestExitCode = 255;
    // 3 lines give 3 and 300 give 255; a plain 256 would reach the shell as 0.
    return int(std::min(errorLines, kHighestExitCode));
}
