/*
 * Describes the installed office from its files alone. ReadInstallation checks the program and
 * takes name and versions from the main configuration layer, and InstalledOffice keeps the result
 * for the life of the process. The version text and the PDF check build on that description.
 */
#include "engines/officeinstallation.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// Values of the product's setup properties in the installation's main
// configuration layer, e.g. <prop oor:name="ooSetupVersion"><value>7.4</value>.
QHash<QString, QString> ProductProperties(const QString &configurationFile)
{
    static const QStringList wanted{"ooName", "ooSetupVersion", "ooSetupVersionAboutBox"};
    QHash<QString, QString> values;
    QFile file(configurationFile);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QXmlStreamReader xml(&file);
    QString property;
    // Reading stops once all the wanted values are found, which spares parsing the rest of the
    // file. Malformed XML ends the loop as well, with what was found so far.
    while (!xml.atEnd() && values.size() < wanted.size()) {
        xml.readNext();
        // Forgets the property at its end tag, so a value further on is not credited to it.
        if (xml.isEndElement() && xml.name() == u"prop")
            property.clear();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"prop") {
            const QString name = xml.attributes().value("oor:name").toString();
            // A property that already has a value is passed over, so the first non-empty one wins.
            property = wanted.contains(name) && !values.contains(name) ? name : QString();
        } else if (xml.name() == u"value" && !property.isEmpty()) {
            // The schema part declares each property with an empty value first.
            const QString value = xml.readElementText().trimmed();
            if (!value.isEmpty())
                values.insert(property, value);
            property.clear();
        }
    }
    return values;
}

OfficeInstallation ReadInstallation()
{
    OfficeInstallation installation;
    installation.programDir = QStringLiteral(QARVO_OFFICE_PROGRAM_DIR);
    // Without an executable program the versions stay empty, which makes Exists() false.
    if (!QFileInfo(installation.OfficeBinary()).isExecutable())
        return installation;
    const QHash<QString, QString> values =
        ProductProperties(installation.programDir + "/../share/registry/main.xcd");
    // Just the name has a fallback; a missing version has to stay empty for Exists() to notice.
    installation.productName = values.value("ooName", "LibreOffice");
    installation.productVersion = values.value("ooSetupVersionAboutBox");
    installation.setupVersion = values.value("ooSetupVersion");
    return installation;
}

} // namespace

const OfficeInstallation &InstalledOffice()
{
    static const OfficeInstallation installation = ReadInstallation();
    return installation;
}

QString WordVersionText(const OfficeInstallation &installation)
{
    return QStringLiteral("16.0 (%1 %2)").arg(installation.productName, installation.productVersion);
}

bool CanPrintToPdf(const OfficeInstallation &installation)
{
    // Worked out at the first call and kept, so the installation passed then decides the answer.
    // The cheap tests come first, and the registry file is not opened unless the filter library is
    // there.
    static const bool canPrint = [&] {
        QFile registry(installation.programDir + "/../share/registry/writer.xcd");
        return installation.Exists() && QFileInfo(installation.programDir + "/libpdffilterlo.so").isFile()
            && registry.open(QIODevice::ReadOnly)
            && registry.readAll().contains("oor:name=\"writer_pdf_Export\"");
    }();
    return canPrint;
}
