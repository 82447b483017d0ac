/*
 * Starts an office connection for each word processor asked for and tells what the installed
 * office can do. Capabilities takes the converter list from a cache and starts an office through
 * Create only when the cache has none.
 */
#include "unowordapplicationfactory.h"

#include "converterscache.h"
#include "officeconnection.h"
#include "officeinstallation.h"
#include "translation.h"
#include "unoapplication.h"

using ApplicationResult = WordResult<std::unique_ptr<WordApplication>>;

UnoWordApplicationFactory::UnoWordApplicationFactory(std::chrono::seconds callBound)
    : m_callBound(callBound)
{
}

ApplicationResult UnoWordApplicationFactory::Create()
{
    auto connection = OfficeConnection::Start(m_callBound);
    if (!connection.Ok())
        return ApplicationResult::Failure(connection.error);
    return {std::make_unique<UnoApplication>(std::move(connection.value)), {}};
}

WordResult<WordCapabilities> UnoWordApplicationFactory::Capabilities()
{
    const OfficeInstallation &office = InstalledOffice();
    // Comes before the cache lookup: without an installation the answer is a failure even when
    // converters are cached.
    if (!office.Exists())
        return WordResult<WordCapabilities>::Failure(
            Tr("LibreOffice is not installed: %1 is missing").arg(office.OfficeBinary()));
    WordCapabilities capabilities{WordVersionText(office), {}};
    if (const auto cached = CachedFileConverters()) {
        capabilities.fileConverters = *cached;
        return {capabilities, {}};
    }
    auto application = Create();
    if (!application.Ok())
        return WordResult<WordCapabilities>::Failure(application.error);
    auto converters = application.value->FileConverters();
    // Quit comes before the result is checked, so the office is told to end also when the listing
    // failed.
    application.value->Quit();
    if (!converters.Ok())
        return WordResult<WordCapabilities>::Failure(converters.error);
    capabilities.fileConverters = converters.value;
    return {capabilities, {}};
}
