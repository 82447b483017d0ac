#pragma once

#include <QByteArrayView>
#include <QString>

// The file name of the office's program, which names its process.
inline QString OfficeProgramName()
{
    return QStringLiteral("soffice.bin");
}

// The installed office, read from its files without starting it.
struct OfficeInstallation
{
    QString programDir;     // holds soffice.bin, without a trailing "/"
    QString productName;    // "LibreOffice"
    QString productVersion; // "7.4.7.2"
    QString setupVersion;   // "7.4": what a profile records as its last version

    QString OfficeBinary() const { return programDir + '/' + OfficeProgramName(); }
    bool Exists() const { return !productVersion.isEmpty(); }
};

// The value a product property has in a configuration layer of the
// installation: the last one given, as later items of a layer override
// earlier ones, e.g. "7.4" for ooSetupVersion from
// <prop oor:name="ooSetupVersion"><value>7.4</value></prop>; empty when none.
// A plain text search from the end, where the data follows the schema:
// parsing the 2 MB layer as XML took longer than the rest of a command-line
// start before the office.
QString ProductProperty(QByteArrayView layer, QByteArrayView name);

// A path in the cache folder shared by the program, its helper programs and
// every test, for something worked out from the installed office: name, then
// a hash of the office's binary and version and of what else it depends on,
// so an updated office never meets an old entry. Empty without a cache
// folder or an office.
QString InstallationCachePath(const QString &name, QByteArrayView dependsOn);

// Read once per process; empty versions when the office is not installed.
const OfficeInstallation &InstalledOffice();

// Application.Version: the Word compatibility level of the formats the office
// saves, then the office's own version: "16.0 (LibreOffice 7.4.7.2)".
QString WordVersionText(const OfficeInstallation &installation);

// True when the office exports PDF, the way PrintOut prints into a file.
bool CanPrintToPdf(const OfficeInstallation &installation);
