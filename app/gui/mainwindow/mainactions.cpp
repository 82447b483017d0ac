/*
 * Creates the main window's actions from one table and gives them their texts. Each row ties a
 * member pointer of MainActions to its caption, hint and shortcut. The constructor walks the table
 * to create the actions, and Retranslate walks it again to fill in the texts, so it can run
 * whenever the language changes. Shortcuts, icons and checkable states are set once, at
 * construction.
 */
#include "app/gui/mainwindow/mainactions.h"

#include "app/gui/widgets/toolbarcaption.h"
#include "support/translation/translation.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QStyle>

namespace {
// One row of the table; the member pointer lets a single loop reach each action's field as
// this->*entry.action.
struct ActionText
{
    // The QAction members have no initial value, so each of them needs a row; the constructor uses
    // several right after its loop.
    QAction *MainActions::*action;
    const char *text;
    const char *iconText; // tool bar caption; the text when empty
    const char *hint;
    // An empty sequence, written {} in the table, means no shortcut.
    QKeySequence shortcut;
};

// Captions and hints are translated at use; the table only names them.
const ActionText kActions[] = {
    {&MainActions::viewResultLog, TR_NOOP("View result log"), "", "", {}},
    {&MainActions::exit, TR_NOOP("&Exit"), TR_NOOP("Exit"), TR_NOOP("Thank you for using our software"),
     QKeySequence(Qt::ALT | Qt::Key_F4)},
    {&MainActions::selectAll, TR_NOOP("Select All"), "", "", QKeySequence(Qt::CTRL | Qt::Key_A)},
    {&MainActions::invertSelection, TR_NOOP("Invert Selection"), "", "", {}},
    {&MainActions::check, TR_NOOP("Check"), "", TR_NOOP("The files selected will be checked"),
     QKeySequence(Qt::Key_F5)},
    {&MainActions::uncheck, TR_NOOP("Uncheck"), "", TR_NOOP("The files selected will be unchecked"),
     QKeySequence(Qt::Key_F6)},
    {&MainActions::deleteRows, TR_NOOP("Delete"), "", TR_NOOP("The files selected will be deleted from list"),
     QKeySequence(Qt::Key_Delete)},
    {&MainActions::addFiles, TR_NOOP("&Add Files"), TR_NOOP("Add Files"),
     TR_NOOP("You can add files to list"), QKeySequence(Qt::Key_F2)},
    {&MainActions::addFolders, TR_NOOP("Add &Folders"), TR_NOOP("Add Folders"),
     TR_NOOP("You can add files of sub-folders to list"), QKeySequence(Qt::Key_F3)},
    {&MainActions::convert, TR_NOOP("Convert"), "", TR_NOOP("Batch convert the files in list"),
     QKeySequence(Qt::Key_F4)},
    {&MainActions::stop, TR_NOOP("Stop"), "",
     TR_NOOP("Stop the conversion after the files being converted"), QKeySequence(Qt::Key_Escape)},
    {&MainActions::createLogFile, TR_NOOP("Create &Log File"), "", "", {}},
    {&MainActions::minimizedTrayIcon, TR_NOOP("Minimized as a TrayIcon when run"), "", "",
     QKeySequence(Qt::CTRL | Qt::Key_F8)},
    {&MainActions::autoRunAtStartup, TR_NOOP("Auto Run At System Startup"), "", "",
     QKeySequence(Qt::CTRL | Qt::Key_F9)},
    {&MainActions::autoStartWatch, TR_NOOP("Auto Start Watch When Run"), "", "",
     QKeySequence(Qt::CTRL | Qt::Key_F10)},
    {&MainActions::deleteSourceFiles, TR_NOOP("Delete Source Files After Conversion"), "", "",
     QKeySequence(Qt::CTRL | Qt::Key_F11)},
    {&MainActions::contents, TR_NOOP("Contents"), TR_NOOP("Help"),
     TR_NOOP("You will konw how to use this software and get other useful information"),
     QKeySequence(Qt::Key_F1)},
    {&MainActions::commandLineHelp, TR_NOOP("How to use CommandLine"), "", "", {}},
    {&MainActions::productHomePage, TR_NOOP("Goto Product Home Page"), "", "", {}},
    {&MainActions::about, TR_NOOP("About"), "", "", {}},
};

// Asks the application's style, so a QApplication has to exist before MainActions is constructed.
QIcon StandardIcon(QStyle::StandardPixmap pixmap)
{
    return QApplication::style()->standardIcon(pixmap);
}
} // namespace

MainActions::MainActions(QObject *parent)
    : QObject(parent)
{
    for (const ActionText &entry : kActions) {
        QAction *action = new QAction(this);
        action->setShortcut(entry.shortcut);
        this->*entry.action = action;
    }
    // Has to follow the loop above, which is what sets these pointers.
    for (QAction *option : {createLogFile, minimizedTrayIcon, autoRunAtStartup, autoStartWatch, deleteSourceFiles})
        option->setCheckable(true);
    addFiles->setIcon(StandardIcon(QStyle::SP_FileIcon));
    addFolders->setIcon(StandardIcon(QStyle::SP_DirIcon));
    convert->setIcon(StandardIcon(QStyle::SP_MediaPlay));
    stop->setIcon(StandardIcon(QStyle::SP_MediaStop));
    check->setIcon(StandardIcon(QStyle::SP_DialogYesButton));
    uncheck->setIcon(StandardIcon(QStyle::SP_DialogNoButton));
    deleteRows->setIcon(StandardIcon(QStyle::SP_TrashIcon));
    contents->setIcon(StandardIcon(QStyle::SP_DialogHelpButton));
    exit->setIcon(StandardIcon(QStyle::SP_DialogCloseButton));
    Retranslate();
}

void MainActions::Retranslate()
{
    for (const ActionText &entry : kActions) {
        QAction *action = this->*entry.action;
        action->setText(tr(entry.text));
        // For exit the menu shows "&Exit" while the caption is "Exit"; selectAll has an empty icon
        // text, so its caption is its text, "Select All".
        const QString caption = tr(*entry.iconText ? entry.iconText : entry.text);
        action->setIconText(ToolBarCaption(caption));
        // Without a hint the tool tip is the caption as it was before ToolBarCaption: exit shows
        // its thank-you hint, selectAll shows "Select All".
        action->setToolTip(*entry.hint ? tr(entry.hint) : caption);
    }
}
