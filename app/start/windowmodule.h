#pragma once

#include "app/start/startkind.h"

#include <QLibrary>
#include <QString>
#include <QStringList>
#include <memory>

class ApplicationCore;
class QCoreApplication;

// The window, its dialogs and the tray icon live in a module of their own,
// loaded only by a start that shows a window: the display libraries they
// need cost every other start (command line, service, automation, farm
// worker) a tenth of its own work. The module takes the core from this
// program, which exports it.
class WindowModule
{
public:
    // The entry points the module exports, by these names.
    using NewApplicationFunction = QCoreApplication *(*)(int *argc, char **argv);
    using RunFunction = void (*)(ApplicationCore &core, const QStringList &arguments, StartKind kind);
    static constexpr char kNewApplicationName[] = "QarvoNewWindowApplication";
    static constexpr char kRunName[] = "QarvoRunWindow";

    // Empty on success, else why the module could not be used.
    QString Load();
    // The widget application; argc must outlive it.
    std::unique_ptr<QCoreApplication> NewApplication(int &argc, char **argv) const;
    // Shows the window and runs the event loop until the program is asked to end.
    void Run(ApplicationCore &core, const QStringList &arguments, StartKind kind) const;

private:
    // Never unloaded: the application object and widgets it made outlive any scope here.
    QLibrary m_library;
    NewApplicationFunction m_newApplication = nullptr;
    RunFunction m_run = nullptr;
};
