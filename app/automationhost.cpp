/*
 * Converts the folder calls of the automation object one at a time and answers each through its
 * callback. Submit queues a call, ScheduleNext posts RunNext to the event loop, and RunNext turns
 * the call into a request for the core's queue. The end of the batch, or a call that can't be
 * read, leads to Answer, which frees the host and schedules the next call. m_converting holds the
 * callback of the call in progress and so also tells that the host is busy.
 */
#include "app/automationhost.h"

#include "app/applicationcore.h"
#include "automation/automationservice.h"
#include "automation/foldercallsource.h"
#include "files/destinationchoice.h"
#include "support/result.h"
#include "support/textlib.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

namespace {
const char kDefaultFolderMasks[] = "*.doc;*.docx;*.htm;*.html;*.rtf;*.txt";

// A call's source is a folder, or a folder followed by a file name or mask;
// a relative one lies below the current folder. Errors are error lines.
Result<ConversionRequest> ReadCall(ApplicationCore &core, const FolderConversionRequest &call)
{
    using Read = Result<ConversionRequest>;
    // A result carries a value even when it fails, so an empty request goes with the error text.
    const auto failure = [](const QString &error) { return Read{ConversionRequest({}, {}, {}, {}), error}; };
    if (core.Formats().IsEmpty()) {
        if (const QString error = core.BuildDestinationFormatList(); !error.isEmpty())
            return failure(error);
    }
    QString error;
    // This changes the selection in the core's own format list, which MakeRequest works from, so
    // it has to come before the request is made.
    if (!core.Formats().SelectDestinationFormat(call.destFileFormat, &error))
        return failure(error);
    const FolderCallSource where = ReadFolderCallSource(call.srcFilePath, QDir::currentPath());
    if (!where.errorText.isEmpty())
        return failure(where.errorText);
    const ConversionSource source{where.folder, true,
                                  where.mask.isEmpty() ? QString::fromLatin1(kDefaultFolderMasks) : where.mask,
                                  call.isSubFolder};
    const QString destination =
        call.destFilePath.isEmpty() ? QString(kSameFilePath) : call.destFilePath;
    return {core.MakeRequest(source, destination), {}};
}
} // namespace

AutomationHost::AutomationHost(ApplicationCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_object([this](const FolderConversionRequest &request, FolderConversionDone done) {
        Submit(request, std::move(done));
    })
{
    // The signal belongs to the queue, not to one call, so OnBatchDone compares the batch number
    // before it answers.
    connect(&core.Queue(), &ConversionQueue::BatchDone, this,
            [this](ConversionQueue::BatchId batch, int, const QStringList &errorLines) {
                OnBatchDone(batch, errorLines);
            });
}

QString AutomationHost::Start()
{
    return PublishConvertApplication(m_object);
}

void AutomationHost::FinishPendingCalls()
{
    // RunNext returns without rescheduling while calls are held, so clearing the flag alone would
    // start nothing.
    m_held = false;
    ScheduleNext();
    if (m_object.PendingCalls() == 0)
        return;
    // The posted RunNext waits for an event loop, so the connection below is in place before a
    // held call is answered.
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
    // One call at a time, so that answers keep the order of the calls.
    if (m_held || m_converting || m_waiting.isEmpty())
        return;
    WaitingCall call = m_waiting.dequeue();
    // Set before the call is read, because the error path below answers through it too.
    m_converting = std::move(call.done);
    const Result<ConversionRequest> request = ReadCall(m_core, call.request);
    if (!request.Ok()) {
        m_core.Log().AddErrorLine(request.error);
        Answer({CrLfLines(QStringList{request.error}), {}});
        return;
    }
    m_batch = m_core.Queue().Submit(request.value);
}

void AutomationHost::OnBatchDone(ConversionQueue::BatchId batch, const QStringList &errorLines)
{
    if (m_converting && batch == m_batch)
        Answer({CrLfLines(errorLines), {}});
}

void AutomationHost::Answer(const FolderConversionResult &result)
{
    // The state is cleared before the callback runs, so that a call arriving from it finds the
    // host free. A moved-from function has no certain value, hence the explicit nullptr.
    const FolderConversionDone done = std::move(m_converting);
    m_converting = nullptr;
    m_batch = 0;
    done(result);
    ScheduleNext();
}
