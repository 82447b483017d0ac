#include "engines/bridge/officeprofile.h"

#include "engines/bridge/officeinstallation.h"
#include "support/files/programtempfolder.h"
#include "support/translation/translation.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// The settings a new profile starts with, for an office of setupVersion.
// Without the last version the office treats every start as its first after
// an update and runs seconds of graphics self-tests; recovery and the
// alien-format warning have no use in an office nobody sees; the preview
// picture of an ODF file costs more than the rest of its save.
QByteArray OfficeProfileSeed(const QString &setupVersion)
{
    const QString item = QStringLiteral(
        "<item oor:path=\"%1\"><prop oor:name=\"%2\" oor:op=\"fuse\"><value>%3</value></prop></item>\n");
    QString items;
    items += item.arg("/org.openoffice.Setup/Product", "ooSetupLastVersion", setupVersion.toHtmlEscaped());
    items += item.arg("/org.openoffice.Setup/Office", "FirstStartWizardCompleted", "true");
    items += item.arg("/org.openoffice.Office.Recovery/AutoSave", "Enabled", "false");
    items += item.arg("/org.openoffice.Office.Recovery/RecoveryInfo", "Enabled", "false");
    items += item.arg("/org.openoffice.Office.Common/Save/Document", "WarnAlienFormat", "false");
    items += item.arg("/org.openoffice.Office.Common/Save/Document", "CreateBackup", "false");
    items += item.arg("/org.openoffice.Office.Common/Save/Document", "GenerateThumbnail", "false");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                          "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n%1</oor:items>\n")
        .arg(items)
        .toUtf8();
}

} // namespace

OfficeProfile::OfficeProfile(const QByteArray &seed, OfficeProfileTemplate profileTemplate)
    : m_dir(TempFolder() + "office-XXXXXX")
    , m_template(std::move(profileTemplate))
{
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath("tmp")) {
        m_error = Tr("Can't create the office profile folder %1").arg(m_dir.path());
        return;
    }
    m_fromTemplate = m_template.CopyTo(UserPath());
    if (m_fromTemplate)
        return;
    QFile settings(UserPath() + "/registrymodifications.xcu");
    if (!QDir(m_dir.path()).mkpath("user") || !settings.open(QIODevice::WriteOnly) || settings.write(seed) < 0)
        m_error = Tr("Can't create the office profile folder %1").arg(m_dir.path());
}

QString OfficeProfile::Url() const
{
    return QUrl::fromLocalFile(m_dir.path()).toString(QUrl::FullyEncoded);
}

void OfficeProfile::KeepAsTemplate() const
{
    m_template.SaveFrom(UserPath());
}

void OfficeProfile::DropTemplate() const
{
    if (m_fromTemplate)
        m_template.Discard();
}

std::unique_ptr<OfficeProfile> InstalledOfficeProfile()
{
    const QByteArray seed = OfficeProfileSeed(InstalledOffice().setupVersion);
    return std::make_unique<OfficeProfile>(seed, InstalledOfficeProfileTemplate(seed));
}

QStringList PrivateOfficeArguments(const OfficeProfile &profile)
{
    return {"--headless",    "--invisible",   "--norestore", "--nologo",
            "--nodefault",   "--nolockcheck", "-env:UserInstallation=" + profile.Url()};
}
