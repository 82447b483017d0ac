#pragma once

#include <QObject>

class QAction;

// The commands of the main window. One action serves a menu item and its
// tool-bar button: the menu shows the text, the tool bar the icon text and
// the hint.
class MainActions : public QObject
{
    Q_OBJECT
public:
    explicit MainActions(QObject *parent);

    // Captions, hints and shortcuts in the interface language.
    void Retranslate();

    QAction *viewResultLog;
    QAction *exit;
    QAction *selectAll;
    QAction *invertSelection;
    QAction *check;
    QAction *uncheck;
    QAction *deleteRows;
    QAction *addFiles;
    QAction *addFolders;
    QAction *convert;
    QAction *stop;
    QAction *createLogFile;
    QAction *minimizedTrayIcon;
    QAction *autoRunAtStartup;
    QAction *autoStartWatch;
    QAction *deleteSourceFiles;
    QAction *contents;
    QAction *commandLineHelp;
    QAction *productHomePage;
    QAction *about;
};
