#include "app/services/watchservice.h"

#include "app/commandline/consoleoutput.h"
#include "app/services/automationhost.h"
#include "app/services/metricsstart.h"
#include "app/services/servicemanager.h"
#include "app/start/applicationcore.h"
#include "app/start/interruptwatcher.h"
#include "support/files/applicationdir.h"
#include "support/translation/translation.h"
#include "watch/watchlist.h"

#include <QCoreApplication>

namespace {
int RunningWatchCount(const WatchList &watches)
{
    int running = 0;
    for (int row = 0; row < watches.Count(); ++row)
        running += watches.IsRunning(row) ? 1 : 0;
    return running;
}
} // namespace

int RunWatchService(ApplicationCore &core, const std::optional<QString> &metricsAddress)
{
    ConversionLog &log = core.Log();
    QObject::connect(&log, &ConversionLog::LineAdded, &core, [](const QString &line, ConversionLog::LineKind kind) {
        if (kind == ConversionLog::LineKind::Error)
            ConsoleOutput::PrintErrorLine(line);
        else
            ConsoleOutput::PrintText(line + '\n');
    });
    WatchList &watches = core.Watches();
    QObject::connect(&watches, &WatchList::WatchStarted, &core, [&log, &watches](quint64 id) {
        log.AddTimedLine(Tr("Watching %1").arg(watches.Record(watches.RowOfId(id)).sourcePath));
    });
    // A stop lets the files in flight finish and write their lines (the
    // service manager's stop signal reaches this process alone); the files
    // not started stay in the journal for the next start.
    ConversionQueue &queue = core.Queue();
    bool stopping = false;
    const QObject run; // its connections end with this function
    const auto quitWhenIdle = [&queue, &stopping] {
        if (stopping && !queue.IsBusy())
            QCoreApplication::quit();
    };
    QObject::connect(&queue, &ConversionQueue::BusyChanged, &run, quitWhenIdle);
    InterruptWatcher interrupts;
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &run, [&core, &stopping, quitWhenIdle] {
        NotifyServiceStopping();
        stopping = true;
        core.FinishWatchedFiles();
        quitWhenIdle();
    });
    core.BuildDestinationFormatList();
    std::optional<MetricsListener> metrics;
    if (!StartMetricsListener(core, metricsAddress, metrics))
        return 1;
    // The service owns the program's name as every start does, so a window
    // started beside it stays the only window; where there is no session
    // bus, it serves nobody and watches all the same.
    AutomationHost automation(core);
    automation.Start();
    core.StartWatches();
    const int running = RunningWatchCount(watches);
    if (running == 0) {
        ConsoleOutput::PrintErrorLine(
            Tr("Error, no folder watch is enabled in %1, so there is nothing to watch!").arg(DataDir() + QStringLiteral("watcher.ini")));
        return 1;
    }
    NotifyServiceReady(Tr("Watching %1 folders").arg(running));
    QCoreApplication::exec();
    return 0;
}
