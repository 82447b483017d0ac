#pragma once

#include "convertapplication.h"

#include <QObject>
#include <QQueue>

class ApplicationCore;

// The automation service of one run: /ConvertApplication on the session bus,
// its calls converted by the run's core one after another, in the order they
// arrived. Window, command-line and automation starts all serve it, so a
// client reaches the program that runs.
class AutomationHost : public QObject
{
    Q_OBJECT
public:
    explicit AutomationHost(ApplicationCore &core, QObject *parent = nullptr);

    // Exports the object and claims the service name; an error text when the
    // session bus is missing or another program owns the name.
    QString Start();
    ConvertApplication &Object() { return m_object; }
    // Calls wait until FinishPendingCalls: a command-line run converts first.
    void HoldCalls() { m_held = true; }
    // Serves the waiting calls and returns once no call is left unanswered,
    // also those arriving meanwhile.
    void FinishPendingCalls();

private:
    struct WaitingCall
    {
        FolderConversionRequest request;
        FolderConversionDone done;
    };

    void Submit(const FolderConversionRequest &request, FolderConversionDone done);
    void ScheduleNext();
    void RunNext();

    ApplicationCore &m_core;
    QQueue<WaitingCall> m_waiting;
    bool m_converting = false;
    bool m_held = false;
    ConvertApplication m_object;
};
