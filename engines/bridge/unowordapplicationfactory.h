#pragma once

#include "core/interfaces/wordapplication.h"

#include <chrono>
#include <memory>
#include <mutex>

class OfficeConnection;
class OfficeRoster;

// Creates word processors over LibreOffice: each instance is a private office
// process whose every call is bounded by callBound. One factory serves the
// whole program, so that the office started to learn the converters is the
// one the first Create() hands out. The queue's workers call it from their
// threads.
class UnoWordApplicationFactory : public WordApplicationFactory
{
public:
    // An office whose resident memory passes limitMegabytes under a call is
    // ended (0: no bound). Each office started joins the roster when one is given.
    explicit UnoWordApplicationFactory(std::chrono::seconds callBound = std::chrono::seconds(120),
                                       int limitMegabytes = 0, OfficeRoster *roster = nullptr);
    ~UnoWordApplicationFactory() override;

    WordResult<std::unique_ptr<WordApplication>> Create() override;
    // The version comes from the installation; the converters from an office
    // once per process, which is then kept for the next Create().
    WordResult<WordCapabilities> Capabilities() override;

private:
    WordResult<std::shared_ptr<OfficeConnection>> StartOffice();

    std::chrono::seconds m_callBound;
    int m_limitMegabytes;
    OfficeRoster *m_roster;
    std::mutex m_spareMutex;
    std::shared_ptr<OfficeConnection> m_spare;
};
