/*
 * Keeps one word processor instance running across files. A start checks the virtual printer and
 * Ghostscript, then reuses the instance if it still answers and is not due for recycling;
 * otherwise it quits that one and creates another. Creating one restarts the document count and
 * sets the lost flag anew, which the dispatcher reads to decide on a second try.
 */
#include "core/convert/officesession.h"

#include "core/metrics/officeroster.h"

#include "support/text/textlib.h"
#include "support/translation/translation.h"

#include <stdexcept>

OfficeSession::OfficeSession(WordApplicationFactory &factory, OfficeSessionServices services)
    : m_factory(factory)
    , m_services(std::move(services))
{
}

OfficeSession::~OfficeSession()
{
    EndOfficeSession();
}

QString OfficeSession::MakeSureOfVirtualPrinter()
{
    m_printerName = QString::fromLatin1(kVirtualPrinterName);
    return m_services.installVirtualPrinter ? m_services.installVirtualPrinter(m_printerName, m_services.programDir)
                                            : QString();
}

QString OfficeSession::CreateApplication()
{
    if (m_application) {
        // The old instance died, hangs or is due for recycling: end what is left of it.
        m_application->Quit();
        // Dropped before the factory runs, so a failed creation leaves no application rather than
        // a dead one.
        m_application.reset();
    }
    m_documents = 0;
    auto created = m_factory.Create();
    // An office that died or hung while starting is lost like one that died
    // under a file: the file is not at fault and gets its try in a new office.
    m_officeLost = !created.Ok();
    if (!created.Ok())
        return Tr("Can not load LibreOffice, you must install LibreOffice first, please try again!") + " (" +
               created.error + ")";
    m_application = std::move(created.value);
    m_application->SetVisible(false);
    return QString();
}

QString OfficeSession::StartOfficeSession()
{
    m_sessionUsed = true;
    if (const QString reason = MakeSureOfVirtualPrinter(); !reason.isEmpty())
        return Tr("Error, Can not get PostScript Printer, reason=%1, you must install a PostScript Printer "
                  "in hand, then rename this PostScript Printer to \"%2\"")
            .arg(reason, m_printerName);
    // Looked for when an office starts, not for every file: the search walks the whole PATH.
    if (m_ghostscriptProgramPath.isEmpty() || !m_application)
        m_ghostscriptProgramPath = m_services.locateGhostscript ? m_services.locateGhostscript() : QString();
    if (m_ghostscriptProgramPath.isEmpty())
        return Tr("Can not find ghostscript path! You must install the Debian package \"ghostscript\" "
                  "first (apt-get install ghostscript)");
    // The version query doubles as the check for life: a failed answer leads to a new instance.
    const bool running = m_application && m_application->Version().Ok();
    // RecyclingDue uses the application unchecked, so it is asked only once one is known to run.
    const bool due = running && RecyclingDue();
    if (due && m_services.roster)
        m_services.roster->Restarted(OfficeRestartCause::Recycled);
    if (running && !due)
        return QString();
    return CreateApplication();
}

void OfficeSession::EndOfficeSession()
{
    if (!m_sessionUsed || !m_application)
        return;
    m_application->Quit();
    m_application.reset();
}

void OfficeSession::EndAfterFailedOpen()
{
    // Noted before the session ends, because afterwards there is no application left to ask and
    // OfficeLost has only this flag.
    m_officeLost = m_application && !m_application->IsAlive();
    EndOfficeSession();
}

bool OfficeSession::OfficeLost()
{
    return m_officeLost || (m_application && !m_application->IsAlive());
}

bool OfficeSession::RecyclingDue()
{
    const OfficeRecycling &limits = m_services.recycling;
    // Checked at a start, before the next document: with a limit of 200, the 201st gets a new
    // instance.
    if (limits.documents > 0 && m_documents >= limits.documents)
        return true;
    // The 64-bit type keeps the product from overflowing: 2048 megabytes is already 2147483648
    // bytes, one more than a 32-bit int holds.
    constexpr qint64 kMegabyte = 1024 * 1024;
    return limits.megabytes > 0 && m_application->ResidentBytes() > limits.megabytes * kMegabyte;
}

int OfficeSession::OfficeVersion()
{
    if (!m_application)
        return -1;
    const auto version = m_application->Version();
    try {
        return version.Ok() ? FirstNumberIn(version.value) : -1;
    } catch (const std::out_of_range &) {
        // With -1 the dispatcher's test for version 12 or later fails, so dBase and Lotus sources
        // are opened without the helper.
        return -1;
    }
}
