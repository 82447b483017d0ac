#pragma once

#include "wordapplication.h"

#include <chrono>

// Creates word processors over LibreOffice: each instance is a private office
// process whose every call is bounded by callBound.
class UnoWordApplicationFactory : public WordApplicationFactory
{
public:
    explicit UnoWordApplicationFactory(std::chrono::seconds callBound = std::chrono::seconds(120));

    WordResult<std::unique_ptr<WordApplication>> Create() override;
    // The version comes from the installation; the converters from one
    // short-lived office, once per process.
    WordResult<WordCapabilities> Capabilities() override;

private:
    std::chrono::seconds m_callBound;
};
