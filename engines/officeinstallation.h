#pragma once

#include <QString>

// The installed office, read from its files without starting it.
struct OfficeInstallation
{
    QString programDir;     // holds soffice.bin, without a trailing "/"
    QString productName;    // "LibreOffice"
    QString productVersion; // "7.4.7.2"
    QString setupVersion;   // "7.4": what a profile records as its last version

    QString OfficeBinary() const { return programDir + "/soffice.bin"; }
    bool Exists() const { return !productVersion.isEmpty(); }
};

// Read once per process; empty versions when the office is not installed.
const OfficeInstallation &InstalledOffice();

// Application.Version: the Word compatibility level of the formats the office
// saves, then the office's own version: "16.0 (LibreOffice 7.4.7.2)".
QString WordVersionText(const OfficeInstallation &installation);

// True when the office exports PDF, the way PrintOut prints into a file.
bool CanPrintToPdf(const OfficeInstallation &installation);
