/*
 * Hands out word processors, each over its own office connection, and keeps one idle connection
 * back for reuse. When Capabilities() has to ask an office for its file converters, it leaves that
 * office in m_spare, and the next Create() moves it out, so one start serves both calls. Both
 * methods touch m_spare under m_spareMutex, since workers call them from several threads.
 */
#include "engines/bridge/unowordapplicationfactory.h"

#include "engines/bridge/officeconnection.h"
#include "engines/bridge/officeinstallation.h"
#include "engines/bridge/unoapplication.h"
#include "engines/formats/officefilters.h"
#include "support/translation/translation.h"

using ApplicationResult = WordResult<std::unique_ptr<WordApplication>>;

UnoWordApplicationFactory::UnoWordApplicationFactory(std::chrono::seconds callBound, int limitMegabytes,
                                                     OfficeRoster *roster)
    : m_callBound(callBound)
    , m_limitMegabytes(limitMegabytes)
    , m_roster(roster)
{
}

WordResult<std::shared_ptr<OfficeConnection>> UnoWordApplicationFactory::StartOffice()
{
    auto connection = OfficeConnection::Start(m_callBound, m_limitMegabytes);
    // A failed start has no connection to enter. The roster is held as a bare pointer, so one that
    // is given must outlive its use here.
    if (connection.Ok() && m_roster)
        connection.value->JoinRoster(*m_roster);
    return connection;
}

// A spare office still waiting for its first use ends with the factory.
UnoWordApplicationFactory::~UnoWordApplicationFactory() = default;

ApplicationResult UnoWordApplicationFactory::Create()
{
    std::shared_ptr<OfficeConnection> spare;
    {
        // The lock covers the move alone: an office started further down starts outside it, so
        // several workers can start theirs at the same time.
        const std::lock_guard lock(m_spareMutex);
        spare = std::move(m_spare);
    }
    if (spare && spare->IsAlive()) {
        // The limit is applied at hand-over on both paths, as Capabilities() does not apply it to
        // the office it keeps.
        spare->ApplyMemoryLimit();
        return {std::make_unique<UnoApplication>(std::move(spare)), {}};
    }
    auto connection = StartOffice();
    if (!connection.Ok())
        return ApplicationResult::Failure(connection.error);
    connection.value->ApplyMemoryLimit();
    return {std::make_unique<UnoApplication>(std::move(connection.value)), {}};
}

WordResult<WordCapabilities> UnoWordApplicationFactory::Capabilities()
{
    const OfficeInstallation &office = InstalledOffice();
    if (!office.Exists())
        return WordResult<WordCapabilities>::Failure(
            Tr("LibreOffice is not installed: %1 is missing").arg(office.OfficeBinary()));
    WordCapabilities capabilities{WordVersionText(office), {}};
    if (const auto known = KnownFileConverters()) {
        capabilities.fileConverters = *known;
        return {capabilities, {}};
    }
    // Held through the start too, unlike in Create(): a Create() that arrives meanwhile waits and
    // can then take the spare.
    const std::lock_guard lock(m_spareMutex);
    auto connection = m_spare ? WordResult<std::shared_ptr<OfficeConnection>>{m_spare, {}}
                              : StartOffice();
    if (!connection.Ok())
        return WordResult<WordCapabilities>::Failure(connection.error);
    const auto converters = InstalledFileConverters(*connection.value);
    if (!converters.Ok())
        return WordResult<WordCapabilities>::Failure(converters.error);
    // Kept: the session that usually follows takes this office.
    m_spare = connection.value;
    capabilities.fileConverters = converters.value;
    return {capabilities, {}};
}
