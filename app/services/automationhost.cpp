/*
 * Takes folder conversion calls from the session bus and runs them one by one on the program's
 * conversion queue. A call goes from m_object through Submit into m_waiting, and RunNext, started
 * from the event loop, reads it into a request and hands that to the queue. The batch's Done
 * signal leads to Answer, which replies and schedules the next call. m_converting holds the reply
 * callback of the call in progress and so doubles as the busy mark, while m_held keeps calls
 * waiting.
 */
#include "app/services/automationhost.h"

#include "app/start/applicationcore.h"
#include "automation/automationservice.h"
#include "automation/foldercallsource.h"
#include "files/destinationchoice.h"
#include "support/result.h"
#include "support/text/textlib.h"

#include <QDir>
#include <QTimer>
#include <utility>

namespace {
const char kDefaultFolderMasks[] = "*.doc;*.docx;*.htm;*.html;*.rtf;*.txt";

// A call's source is a folder, or a folder followed by a file name or mask;
// a relative one lies below the current folder. Errors are error lines.
Result<ConversionRequest> ReadCall(ApplicationCore &core, const FolderConversionRequest &call)
{
    using Read = Result<ConversionRequest>;
    // Result carries a value beside its error, so a failure needs an empty request to fill that
    // place.
    const auto failure = [](const QString &error) { return Read{ConversionRequest({}, {}, {}, {}), error}; };
    if (core.Formats().IsEmpty()) {
        if (const QString error = core.BuildDestinationFormatList(); !error.isEmpty())
            return failure(error);
    }
    const Result<int> position = core.Formats().PositionOfNumber(call.destFileFormat);
    if (!position.Ok())
        return failure(position.error);
    const Result<FolderCallSource> where = ReadFolderCallSource(call.srcFilePath, QDir::currentPath());
    if (!where.Ok())
        return failure(where.error);
    const ConversionSource source{where.value.folder, true,
                                  where.value.mask.isEmpty() ? QString::fromLatin1(kDefaultFolderMasks)
                                                             : where.value.mask,
                                  call.isSubFolder};
    const QString destination =
        call.destFilePath.isEmpty() ? QString(kSameFilePath) : call.destFilePath;
    // The window's options, this call's format.
    return {core.MakeRequest(source, destination, core.ChoicesAt(position.value)), {}};
}
} // namespace

// m_object is the last member, so the queue and flags its callback uses exist before it and
// outlive it.
AutomationHost::AutomationHost(ApplicationCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_object([this](const FolderConversionRequest &request, FolderConversionDone done) {
        Submit(request, std::move(done));
    })
{
    connect(&m_object, &ConvertApplication::CallsFinished, this, &AutomationHost::TellIfAllAnswered);
}

QString AutomationHost::Start()
{
    return PublishConvertApplication(m_object);
}

void AutomationHost::ServeCalls()
{
    m_held = false;
    ScheduleNext();
}

void AutomationHost::FinishPendingCalls(std::function<void()> whenAnswered)
{
    m_whenAnswered = std::move(whenAnswered);
    ServeCalls();
    // With no call pending, CallsFinished might not come, so this look makes sure whenAnswered
    // still runs.
    QTimer::singleShot(0, this, &AutomationHost::TellIfAllAnswered);
}

void AutomationHost::TellIfAllAnswered()
{
    // The exchange empties the member before the callback runs, so a second trigger finds nothing
    // to call.
    if (m_whenAnswered && m_object.PendingCalls() == 0)
        std::exchange(m_whenAnswered, nullptr)();
}

void AutomationHost::Submit(const FolderConversionRequest &request, FolderConversionDone done)
{
    m_waiting.enqueue({request, std::move(done)});
    ScheduleNext();
}

// Surplus timers do no harm: RunNext returns when held, busy or out of calls, and ServeCalls and
// Answer schedule again.
void AutomationHost::ScheduleNext()
{
    // Never inside the caller: the answer of a call must not come before the
    // call itself has returned to the bus.
    if (!m_waiting.isEmpty())
        QTimer::singleShot(0, this, &AutomationHost::RunNext);
}

void AutomationHost::RunNext()
{
    // One call at a time, so that answers keep the order of the calls.
    if (m_held || m_converting || m_waiting.isEmpty())
        return;
    WaitingCall call = m_waiting.dequeue();
    // Set before the call is read, because a refused call is answered through it too.
    m_converting = std::move(call.done);
    const Result<ConversionRequest> request = ReadCall(m_core, call.request);
    if (!request.Ok()) {
        m_core.Log().AddErrorLine(request.error);
        Answer({CrLfLines(QStringList{request.error}), {}});
        return;
    }
    QueuedBatch *batch = m_core.Queue().Submit(request.value);
    connect(batch, &QueuedBatch::Done, this,
            [this](int, const QStringList &errorLines) { Answer({CrLfLines(errorLines), {}}); });
}

void AutomationHost::Answer(const FolderConversionResult &result)
{
    // The callback is moved out and the member cleared first, so the host is already free while
    // done runs. A moved-from std::function has no defined content, hence the explicit nullptr.
    const FolderConversionDone done = std::move(m_converting);
    m_converting = nullptr;
    done(result);
    ScheduleNext();
}
