/*
 * Hands the help page, the home page, the day log and the error report to the desktop's programs
 * as URLs, and shows the About box. The functions share no state; what they need comes in as
 * arguments or from the product's macros.
 */
#include "app/gui/desktopcommands.h"

#include "app/gui/dialogmessages.h"
#include "core/errorreport.h"
#include "productversion.h"
#include "support/applicationdir.h"
#include "support/systeminfo.h"
#include "support/translation.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace DesktopCommands {

void OpenHelp(const QString &section)
{
    // The file name is appended as it is, so ApplicationDir() has to end with a separator. The
    // section is set as a fragment, because a "#" inside a local path would count as part of the
    // file name.
    QUrl page = QUrl::fromLocalFile(ApplicationDir() + "help.htm");
    if (!section.isEmpty())
        page.setFragment(section);
    QDesktopServices::openUrl(page);
}

void OpenProductHomePage()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(PRODUCT_HOME_PAGE)));
}

void ShowAbout(QWidget *owner)
{
    QMessageBox::about(owner, Tr("About"),
                       QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT) + "\n\n" +
                           Tr("Made by %1").arg(QStringLiteral(PRODUCT_MAKER)) + '\n' +
                           QStringLiteral(PRODUCT_HOME_PAGE));
}

void ViewResultLog(QWidget *owner, const QString &dayLogPath)
{
    if (!QFileInfo::exists(dayLogPath)) {
        ShowErrorMessages(owner, {Tr("Error, \"%1\" is not exists!").arg(dayLogPath)});
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(dayLogPath));
}

void ReportConversionErrors(const QString &productName, const QString &officeVersion,
                            const QString &errorLinesText)
{
    // Nothing is sent from here: the whole report travels inside the link.
    ErrorReportContent content;
    content.mailAddress = QStringLiteral(PRODUCT_SUPPORT_MAIL);
    content.productName = productName;
    content.systemText = OperatingSystemText();
    content.officeVersion = officeVersion;
    content.errorLinesText = errorLinesText;
    QDesktopServices::openUrl(QUrl(ErrorReportLink(content)));
}

} // namespace DesktopCommands
