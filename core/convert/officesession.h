#pragma once

#include "core/interfaces/wordapplication.h"

class OfficeRoster;

#include <QString>
#include <functional>
#include <memory>

// When an office is replaced by a fresh one between files, so that a long
// batch never slows or swells; 0 turns a trigger off.
struct OfficeRecycling
{
    // Documents an office works on before it is replaced.
    int documents = 200;
    // Resident memory past which it is replaced.
    int megabytes = 1500;
};

// What the session needs from outside the office: the print service, the
// Ghostscript program and the desktop. The program wires them at start-up.
struct OfficeSessionServices
{
    // Makes sure the virtual printer exists; why it does not, empty when it does.
    std::function<QString(const QString &printer, const QString &programDir)> installVirtualPrinter;
    // Full path of the Ghostscript program, empty when there is none.
    std::function<QString()> locateGhostscript;
    QString programDir;
    OfficeRecycling recycling;
    // Told of each office replaced because it was due for recycling; may be null.
    OfficeRoster *roster = nullptr;
};

// The hidden word processor of one queue worker: created on first need,
// checked for life before each use, re-created when it died or when it is
// due for recycling, quit at the end. Used from the worker's thread only.
class OfficeSession
{
public:
    OfficeSession(WordApplicationFactory &factory, OfficeSessionServices services);
    OfficeSession(const OfficeSession &) = delete;
    OfficeSession &operator=(const OfficeSession &) = delete;
    ~OfficeSession();

    // Empty when the session is ready; otherwise why it is not.
    QString StartOfficeSession();
    void EndOfficeSession();
    // Ends the session after a document could not be opened, noting whether
    // the office died or hung under it.
    void EndAfterFailedOpen();
    // Notes a document the office worked on, whatever came of it.
    void DocumentDone() { ++m_documents; }
    // True when the office of the last start died or hung since: under a
    // call, or under a failed open; or when that start failed.
    bool OfficeLost();
    // Major version of the running word processor; -1 without one.
    int OfficeVersion();

    // The application of a started session; null before.
    WordApplication *Application() const { return m_application.get(); }
    QString GhostscriptProgramPath() const { return m_ghostscriptProgramPath; }
    QString PrinterName() const { return m_printerName; }
    bool SessionUsed() const { return m_sessionUsed; }

private:
    QString MakeSureOfVirtualPrinter();
    QString CreateApplication();
    bool RecyclingDue();

    WordApplicationFactory &m_factory;
    OfficeSessionServices m_services;
    std::unique_ptr<WordApplication> m_application;
    bool m_sessionUsed = false;
    // Documents the running office worked on.
    int m_documents = 0;
    bool m_officeLost = false;
    QString m_printerName;
    QString m_ghostscriptProgramPath;
};
