/*
 * Opens the help page, the home page, the day log and the error report through OpenOnDesktop,
 * which tells the user when no program takes the URL. Each of these commands hands it the URL and
 * a readable name for that message. ShowAbout needs no other program and only shows a box.
 */
#include "app/gui/mainwindow/desktopcommands.h"

#include "app/errorreport.h"
#include "app/gui/mainwindow/dialogmessages.h"
#include "productversion.h"
#include "support/files/applicationdir.h"
#include "support/systeminfo.h"
#include "support/translation/translation.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

namespace {
void OpenOnDesktop(QWidget *owner, const QUrl &url, const QString &what)
{
    if (!QDesktopServices::openUrl(url))
        ShowErrorMessages(owner, {Tr("No program was found to open %1. Install xdg-utils (xdg-open) and a "
                                     "browser, a text viewer and a mail program for it.")
                                      .arg(what)});
}
} // namespace

namespace DesktopCommands {

void OpenHelp(QWidget *owner, const QString &section)
{
    QUrl page = QUrl::fromLocalFile(ApplicationDir() + "help.htm");
    if (!section.isEmpty())
        page.setFragment(section);
    // Without a section the message names the plain file path; with one, the URL form remains,
    // since a path cannot carry the fragment.
    OpenOnDesktop(owner, page, page.toString(QUrl::PreferLocalFile));
}

void OpenProductHomePage(QWidget *owner)
{
    OpenOnDesktop(owner, QUrl(QStringLiteral(PRODUCT_HOME_PAGE)), QStringLiteral(PRODUCT_HOME_PAGE));
}

void ShowAbout(QWidget *owner)
{
    // Name and version are joined as adjacent literals inside QStringLiteral, so both macros have
    // to be string literals.
    QMessageBox::about(owner, Tr("About"),
                       QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT) + "\n\n" +
                           Tr("Made by %1").arg(QStringLiteral(PRODUCT_MAKER)) + '\n' +
                           QStringLiteral(PRODUCT_HOME_PAGE));
}

void ViewResultLog(QWidget *owner, const QString &dayLogPath)
{
    // Checked first, so that a log not yet written gets its own message and not the advice to
    // install programs.
    if (!QFileInfo::exists(dayLogPath)) {
        ShowErrorMessages(owner, {Tr("Error, \"%1\" is not exists!").arg(dayLogPath)});
        return;
    }
    OpenOnDesktop(owner, QUrl::fromLocalFile(dayLogPath), dayLogPath);
}

void ReportConversionErrors(QWidget *owner, const QString &productName, const QString &officeVersion,
                            const QString &errorLinesText)
{
    ErrorReportContent content;
    content.mailAddress = QStringLiteral(PRODUCT_SUPPORT_MAIL);
    content.productName = productName;
    content.systemText = OperatingSystemText();
    content.officeVersion = officeVersion;
    content.errorLinesText = errorLinesText;
    // The link holds the entire mail, far too long for a message box, so a short phrase names it
    // there.
    OpenOnDesktop(owner, QUrl(ErrorReportLink(content)), Tr("the error report"));
}

} // namespace DesktopCommands
