#include "automationhost.h"

#include "applicationcore.h"
#include "automationservice.h"

#include <QEventLoop>
#include <QTimer>
#include <exception>

AutomationHost::AutomationHost(ApplicationCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_object([this](const FolderConversionRequest &request, FolderConversionDone done) {
        Submit(request, std::move(done));
    })
{
    connect(&core.Batch(), &BatchConverter::RunningChanged, this, [this](bool running) {
        if (!running)
            ScheduleNext();
    });
}

QString AutomationHost::Start()
{
    return PublishConvertApplication(m_object);
}

void AutomationHost::FinishPendingCalls()
{
    m_held = false;
    ScheduleNext();
    if (m_object.PendingCalls() == 0)
        return;
    QEventLoop loop;
    connect(&m_object, &ConvertApplication::CallsFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

void AutomationHost::Submit(const FolderConversionRequest &request, FolderConversionDone done)
{
    m_waiting.enqueue({request, std::move(done)});
    ScheduleNext();
}

void AutomationHost::ScheduleNext()
{
    // Never inside the caller: the answer of a call must not come before the
    // call itself has returned to the bus.
    if (!m_waiting.isEmpty())
        QTimer::singleShot(0, this, &AutomationHost::RunNext);
}

void AutomationHost::RunNext()
{
    BatchConverter &batch = m_core.Batch();
    // A batch keeps handling events while it runs, so calls arrive during
    // one; they wait for it instead of clearing its list under it.
    if (m_held || m_converting || batch.IsRunning() || m_waiting.isEmpty())
        return;
    const WaitingCall call = m_waiting.dequeue();
    m_converting = true;
    FolderConversionResult result;
    try {
        result.errorLines = batch.ConvertFolder(call.request.srcFilePath, call.request.destFilePath,
                                                call.request.destFileFormat, call.request.isSubFolder);
    } catch (const std::exception &exception) {
        result.failure = QString::fromUtf8(exception.what());
    }
    m_converting = false;
    call.done(result);
    ScheduleNext();
}
