/*
 * Carries out the application-level requests on one office connection: opening and adding
 * documents, running macros, reporting on the process and ending it. Methods that need the office
 * first check m_connection, which Quit clears, so after Quit they report an error, false or -1
 * instead of reaching for it. Methods returning a plain QString for success or failure use an
 * empty one for success.
 */
#include "engines/bridge/unoapplication.h"

#include "engines/bridge/officeinstallation.h"
#include "engines/documents/documentloader.h"
#include "engines/documents/unodocument.h"
#include "engines/formats/officefilters.h"

using DocumentResult = WordResult<std::unique_ptr<WordDocument>>;

UnoApplication::UnoApplication(std::shared_ptr<OfficeConnection> connection)
    : m_connection(std::move(connection))
{
}

UnoApplication::~UnoApplication()
{
    // Quit does nothing the second time, so an explicit Quit before destruction is fine.
    Quit();
}

QString UnoApplication::NotRunning() const
{
    return Tr("The office is not running");
}

// The installation's version of a running office: no round trip over the bridge.
WordResult<QString> UnoApplication::Version()
{
    // The answer comes from the installed files, so an ended office would go unnoticed without
    // asking IsRunning here.
    if (!m_connection || !m_connection->IsRunning())
        return WordResult<QString>::Failure(NotRunning());
    return {WordVersionText(InstalledOffice()), {}};
}

// The office runs headless: there is no window to show.
QString UnoApplication::SetVisible(bool visible)
{
    // Only a request to show is refused; hiding is already the case and succeeds.
    return visible ? Tr("The office runs without a window") : QString();
}

// A headless office shows no alerts, and the loader answers its questions.
QString UnoApplication::SetDisplayAlerts(bool)
{
    return m_connection ? QString() : NotRunning();
}

DocumentResult UnoApplication::Open(const QString &path, const WordOpenOptions &options)
{
    if (!m_connection)
        return DocumentResult::Failure(NotRunning());
    auto loaded = LoadDocument(*m_connection, path, options);
    if (!loaded.Ok())
        return DocumentResult::Failure(loaded.error);
    // The document is handed the shared connection along with what the loader returned, and the
    // path and read-only choice of the caller.
    return {std::make_unique<UnoDocument>(m_connection, loaded.value, path, options.readOnly), {}};
}

DocumentResult UnoApplication::Add()
{
    if (!m_connection)
        return DocumentResult::Failure(NotRunning());
    auto created = NewDocument(*m_connection);
    if (!created.Ok())
        return DocumentResult::Failure(created.error);
    // An empty path marks a document that has not come from a file; it is never read-only.
    return {std::make_unique<UnoDocument>(m_connection, created.value, QString(), false), {}};
}

QString UnoApplication::ActivePrinter()
{
    return m_activePrinter;
}

// Printing into a file is all the office does here, through its print service.
QString UnoApplication::SetActivePrinter(const QString &printer)
{
    // The match is exact, case included. A refused name leaves the current printer as it was.
    if (printer != QLatin1String(kVirtualPrinterName))
        return Tr("The printer %1 does not exist").arg(printer);
    m_activePrinter = printer;
    return {};
}

QString UnoApplication::Run(const QString &macroName)
{
    if (!m_connection)
        return NotRunning();
    // A macro runs inside a document, so the newest one of this connection is taken and having
    // none is an error.
    UnoDocument *document = m_connection->Documents().Newest();
    if (!document)
        return Tr("There is no open document to run the macro %1 in").arg(macroName);
    return document->RunMacro(macroName);
}

WordResult<QList<WordFileConverter>> UnoApplication::FileConverters()
{
    if (!m_connection)
        return WordResult<QList<WordFileConverter>>::Failure(NotRunning());
    return InstalledFileConverters(*m_connection);
}

bool UnoApplication::IsAlive()
{
    return m_connection && m_connection->IsAlive();
}

qint64 UnoApplication::ResidentBytes()
{
    // -1 stands for no connection, as in ProcessId, and can't be mistaken for a real size.
    return m_connection ? m_connection->ResidentBytes() : -1;
}

qint64 UnoApplication::ProcessId()
{
    return m_connection ? m_connection->ProcessId() : -1;
}

QString UnoApplication::ProcessName() const
{
    return OfficeProgramName();
}

void UnoApplication::Quit()
{
    if (!m_connection)
        return;
    // Documents are closed while the office can still take calls; Shutdown comes after them, and
    // dropping the connection last makes later calls report that nothing is running.
    for (UnoDocument *document : m_connection->Documents().All())
        document->Close();
    m_connection->Shutdown();
    m_connection.reset();
}
