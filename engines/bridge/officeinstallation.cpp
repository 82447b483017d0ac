/*
 * Finds out which office is installed by reading its files, and derives the version text, the
 * cache paths and the PDF check from that. InstalledOffice runs ReadInstallation on first use and
 * keeps the result; ProductProperty does the text search in main.xcd. An installation whose binary
 * or layer can't be read keeps empty versions, which Exists reports as false and
 * InstallationCachePath turns into an empty path.
 */
#include "engines/bridge/officeinstallation.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

OfficeInstallation ReadInstallation()
{
    OfficeInstallation installation;
    installation.programDir = QStringLiteral(QARVO_OFFICE_PROGRAM_DIR);
    if (!QFileInfo(installation.OfficeBinary()).isExecutable())
        return installation;
    QFile file(installation.programDir + "/../share/registry/main.xcd");
    if (!file.open(QIODevice::ReadOnly))
        return installation;
    // Mapped: the search reads only the pages near the file's end.
    const uchar *mapped = file.map(0, file.size());
    // A failed mapping gives null, and the whole file is read instead. The array must outlive
    // layer, which only points into it.
    const QByteArray read = mapped ? QByteArray() : file.readAll();
    const QByteArrayView layer = mapped ? QByteArrayView(mapped, file.size()) : QByteArrayView(read);
    const QString name = ProductProperty(layer, "ooName");
    installation.productName = name.isEmpty() ? QStringLiteral("LibreOffice") : name;
    installation.productVersion = ProductProperty(layer, "ooSetupVersionAboutBox");
    installation.setupVersion = ProductProperty(layer, "ooSetupVersion");
    return installation;
}

} // namespace

QString ProductProperty(QByteArrayView layer, QByteArrayView name)
{
    static constexpr QByteArrayView kValue("<value>");
    // The closing quote is part of the search text, so that ooSetupVersion does not match
    // ooSetupVersionAboutBox.
    const QByteArray property = "oor:name=\"" + name.toByteArray() + '"';
    // A match at 0 ends the loop: going on from at - 1 would pass -1, which Qt takes as the last
    // character, and the search would start over.
    for (qsizetype at = layer.lastIndexOf(property); at >= 0; at = at > 0 ? layer.lastIndexOf(property, at - 1) : -1) {
        const qsizetype propertyEnd = layer.indexOf("</prop>", at);
        const qsizetype valueStart = layer.indexOf(kValue, at);
        // A property without a <value> of its own, such as one holding <value/>, finds the next
        // property's, which lies past its own </prop>; it is skipped for an earlier match.
        if (propertyEnd < 0 || valueStart < 0 || valueStart > propertyEnd)
            continue;
        const qsizetype textStart = valueStart + kValue.size();
        const qsizetype valueEnd = layer.indexOf("</value>", textStart);
        if (valueEnd < 0 || valueEnd > propertyEnd)
            continue;
        // The schema part before the data declares each property with an empty value.
        const QString value = QString::fromUtf8(layer.sliced(textStart, valueEnd - textStart)).trimmed();
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

QString InstallationCachePath(const QString &name, QByteArrayView dependsOn)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const OfficeInstallation &office = InstalledOffice();
    if (cache.isEmpty() || !office.Exists())
        return QString();
    // Size and time are read afresh on each call, while the version stays as first read in this
    // process.
    const QFileInfo binary(office.OfficeBinary());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QFile::encodeName(binary.absoluteFilePath()));
    hash.addData(QByteArray::number(binary.size()));
    hash.addData(QByteArray::number(binary.lastModified().toMSecsSinceEpoch()));
    hash.addData(office.productVersion.toUtf8());
    hash.addData(dependsOn);
    // 16 of the 64 hex digits are kept, so "office-profile-" becomes that name plus 16 digits. The
    // folder is not created here; SaveFrom makes it for a template.
    return cache + "/qarvo-converter/" + name + QString::fromLatin1(hash.result().toHex().left(16));
}

const OfficeInstallation &InstalledOffice()
{
    static const OfficeInstallation installation = ReadInstallation();
    return installation;
}

QString WordVersionText(const OfficeInstallation &installation)
{
    // Both values go in with one arg call, so a "%2" inside the name would not be replaced in
    // turn.
    return QStringLiteral("16.0 (%1 %2)").arg(installation.productName, installation.productVersion);
}

bool CanPrintToPdf(const OfficeInstallation &installation)
{
    // Worked out once per process. The order matters for cost: writer.xcd is read whole only when
    // the office and its PDF library are there.
    static const bool canPrint = [&] {
        QFile registry(installation.programDir + "/../share/registry/writer.xcd");
        return installation.Exists() && QFileInfo(installation.programDir + "/libpdffilterlo.so").isFile()
            && registry.open(QIODevice::ReadOnly)
            && registry.readAll().contains("oor:name=\"writer_pdf_Export\"");
    }();
    return canPrint;
}
