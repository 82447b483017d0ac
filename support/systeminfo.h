#pragma once

#include <QString>
#include <cstdint>

// What the Windows version query reports, as the error report describes a
// Windows machine. The product type and suite mask exist only when the
// extended record could be read.
struct WindowsVersionRecord
{
    bool extended = false;
    uint32_t majorVersion = 0;
    uint32_t minorVersion = 0;
    uint32_t buildNumber = 0;
    uint32_t platformId = 0;
    QString servicePack;
    uint16_t suiteMask = 0;
    uint8_t productType = 0;
    // The hotfix that turns NT 4.0 "Service Pack 6" into "Service Pack 6a".
    bool hasHotfixQ246009 = false;
};

// The readable version text, parts separated by single LF characters; empty
// for a platform it does not know.
QString WindowsVersionText(const WindowsVersionRecord &record);

// The running system for the error report's "OS : " line: the distribution's
// name from os-release, LF, and the kernel with its release.
QString OperatingSystemText();
