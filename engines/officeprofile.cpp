#include "engines/officeprofile.h"

#include "support/programtempfolder.h"
#include "support/translation.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace {

// Without the last version the office treats every start as its first after
// an update and runs seconds of graphics self-tests; recovery and the
// alien-format warning have no use in an office nobody sees; the preview
// picture of an ODF file costs more than the rest of its save.
QByteArray SeedSettings(const QString &setupVersion)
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

OfficeProfile::OfficeProfile(const QString &setupVersion)
    : m_dir(TempFolder() + "office-XXXXXX")
{
    QFile settings(m_dir.path() + "/user/registrymodifications.xcu");
    if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath("user") || !QDir(m_dir.path()).mkpath("tmp")
        || !settings.open(QIODevice::WriteOnly)
        || settings.write(SeedSettings(setupVersion)) < 0) {
        m_error = Tr("Can't create the office profile folder %1").arg(m_dir.path());
    }
}

QString OfficeProfile::Url() const
{
    return QUrl::fromLocalFile(m_dir.path()).toString(QUrl::FullyEncoded);
}

QStringList PrivateOfficeArguments(const OfficeProfile &profile)
{
    return {"--headless",    "--invisible",   "--norestore", "--nologo",
            "--nodefault",   "--nolockcheck", "-env:UserInstallation=" + profile.Url()};
}
