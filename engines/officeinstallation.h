#pragma once

#include <QByteArrayView>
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

// The first value given to a product property in a configuration layer of the
// installation, e.g. "7.4" for ooSetupVersion from
// <prop oor:name="ooSetupVersion"><value>7.4</value></prop>; empty when none.
// A plain text search: parsing the 2 MB layer as XML took longer than the
// rest of a command-line start before the office.
QString ProductProperty(QByteArrayView layer, QByteArrayView name);

// Read once per process; empty versions when the office is not installed.
const OfficeInstallation &InstalledOffice();

// Application.Version: the Word compatibility level of the formats the office
// saves, then the office's own version: "16.0 (LibreOffice 7.4.7.2)".
QString WordVersionText(const OfficeInstallation &installation);

// True when the office exports PDF, the way PrintOut prints into a file.
bool CanPrintToPdf(const OfficeInstallation &installation);
