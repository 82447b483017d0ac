#pragma once

#include "core/wordapplication.h"

#include <QString>
#include <functional>
#include <memory>

// What the session needs from outside the office: the print service, the
// Ghostscript program and the desktop. The program wires them at start-up.
struct OfficeSessionServices
{
    // Makes sure the virtual printer exists; reason stays empty when it does.
    std::function<void(const QString &printer, const QString &programDir, QString &reason)> installVirtualPrinter;
    // Full path of the Ghostscript program, empty when there is none.
    std::function<QString()> locateGhostscript;
    QString programDir;
};

// The hidden word processor of one queue worker: created on first need,
// checked for life before each use, re-created when it died, quit at the end.
// Used from the worker's thread only.
class OfficeSession
{
public:
    OfficeSession(WordApplicationFactory &factory, OfficeSessionServices services);
    OfficeSession(const OfficeSession &) = delete;
    OfficeSession &operator=(const OfficeSession &) = delete;
    ~OfficeSession();

    // True when the session is ready; otherwise errorText says why.
    bool StartOfficeSession(QString &errorText);
    void EndOfficeSession();
    // Major version of the running word processor; -1 without one.
    int OfficeVersion();

    // The application of a started session; null before.
    WordApplication *Application() const { return m_application.get(); }
    QString GhostscriptProgramPath() const { return m_ghostscriptProgramPath; }
    QString PrinterName() const { return m_printerName; }
    bool SessionUsed() const { return m_sessionUsed; }

private:
    QString MakeSureOfVirtualPrinter();
    bool CreateApplication(QString &errorText);

    WordApplicationFactory &m_factory;
    OfficeSessionServices m_services;
    std::unique_ptr<WordApplication> m_application;
    bool m_sessionUsed = false;
    QString m_printerName;
    QString m_ghostscriptProgramPath;
};
