#pragma once

#include "desktop/windowsearch.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A private desktop for tests that reach windows of other programs through the
// accessibility bus: a virtual display, a session bus and the accessibility
// bus on it, a runtime folder. Started once per test program, stopped at its
// end; the test process's DISPLAY, DBUS_SESSION_BUS_ADDRESS and
// XDG_RUNTIME_DIR point at it, so the window search and every program a test
// starts use it.
// Register it with ::testing::AddGlobalTestEnvironment.
class AccessibilityDesktop : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    // Starts a program in a process group of its own and returns its first output line.
    QString StartAndReadLine(QProcess &process, const QString &program, const QStringList &arguments);

    QTemporaryDir m_runtimeFolder;
    QProcess m_display;
    QProcess m_sessionBus;
    QProcess m_accessibilityBus;
};

// The test dialog program (three buttons, "OK" in a group box, two edit fields)
// on the desktop, exposing its widgets on the accessibility bus; its reports
// ("shown", "clicked First", "typed edit2 abc") are read from its output.
class TestDialog
{
public:
    // program: a copy of the test dialog under another file name, or the built one.
    explicit TestDialog(const QStringList &arguments = {}, const QString &program = TestDialog::ProgramPath());
    ~TestDialog();
    TestDialog(const TestDialog &) = delete;
    TestDialog &operator=(const TestDialog &) = delete;

    static QString ProgramPath();
    // Waits, within a generous bound, for the report after the one the last
    // wait found; true when it came.
    bool WaitForReport(const QString &report);
    // Every report that has arrived.
    QStringList Reports();
    qint64 ProcessId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QStringList m_reports;
    qsizetype m_next = 0;
};

// The window once it is on the accessibility bus (waits within a generous
// bound); null when it never shows up.
WindowHandle WaitForWindow(const WindowCriteria &criteria);
