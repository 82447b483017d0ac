#pragma once

#include <QString>

class QWidget;

// The window's commands that hand a page, a file or a mail to the desktop
// (xdg-open, or a browser Qt finds); where there is none to take it, a
// message box owned by owner says so.
namespace DesktopCommands {
// help.htm beside the program, optionally at a section ("Faq": the command line).
void OpenHelp(QWidget *owner, const QString &section = QString());
void OpenProductHomePage(QWidget *owner);
void ShowAbout(QWidget *owner);
// Today's day log in the desktop's text viewer; a message when there is none yet.
void ViewResultLog(QWidget *owner, const QString &dayLogPath);
// A new message to the support team with the error lines, in the user's mail program.
void ReportConversionErrors(QWidget *owner, const QString &productName, const QString &officeVersion,
                            const QString &errorLinesText);
} // namespace DesktopCommands
