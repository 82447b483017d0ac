#pragma once

#include "automation/convertapplication.h"
#include "core/batch/conversionqueue.h"

#include <QObject>
#include <QQueue>
#include <functional>

class ApplicationCore;

// The automation service of one run: /ConvertApplication on the session bus,
// its calls read into requests for the run's conversion queue one after
// another, in the order they arrived, each answered when its batch is done.
// Window, command-line and automation starts all serve it, so a client
// reaches the program that runs.
class AutomationHost : public QObject
{
    Q_OBJECT
public:
    explicit AutomationHost(ApplicationCore &core, QObject *parent = nullptr);

    // Exports the object and claims the service name; an error text when the
    // session bus is missing or another program owns the name.
    QString Start();
    ConvertApplication &Object() { return m_object; }
    // Calls wait until ServeCalls or FinishPendingCalls: a command-line run
    // converts first, a window builds its format list first.
    void HoldCalls() { m_held = true; }
    void ServeCalls();
    // Serves the waiting calls; whenAnswered runs (from the event loop) once
    // no call is left unanswered, also of those arriving meanwhile.
    void FinishPendingCalls(std::function<void()> whenAnswered);

private:
    struct WaitingCall
    {
        FolderConversionRequest request;
        FolderConversionDone done;
    };

    void Submit(const FolderConversionRequest &request, FolderConversionDone done);
    void ScheduleNext();
    void RunNext();
    void Answer(const FolderConversionResult &result);
    void TellIfAllAnswered();

    ApplicationCore &m_core;
    QQueue<WaitingCall> m_waiting;
    // The call whose batch runs.
    FolderConversionDone m_converting;
    bool m_held = false;
    std::function<void()> m_whenAnswered;
    ConvertApplication m_object;
};
