/*
 * Runs the folder watches under a plain event loop, with log lines going to the console and an
 * interrupt ending the loop. The connections are made before StartWatches, so lines logged while
 * the watches start are printed too.
 */
#include "app/watchservice.h"

#include "app/applicationcore.h"
#include "app/consoleoutput.h"
#include "app/interruptwatcher.h"
#include "support/translation.h"
#include "watch/watchlist.h"

#include <QCoreApplication>

void RunWatchService(ApplicationCore &core)
{
    ConversionLog &log = core.Log();
    QObject::connect(&log, &ConversionLog::LineAdded, &core,
                     [](const QString &line, ConversionLog::LineKind) { ConsoleOutput::PrintText(line + '\n'); });
    WatchList &watches = core.Watches();
    QObject::connect(&watches, &WatchList::WatchStarted, &core, [&log, &watches](quint64 id) {
        // The signal carries an id, while records are read by row, hence the lookup first.
        log.AddTimedLine(Tr("Watching %1").arg(watches.Record(watches.RowOfId(id)).sourcePath));
    });
    // Lives on the stack past exec(), so interrupts are noticed as long as the loop runs.
    InterruptWatcher interrupts;
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &core, [&watches] {
        watches.StopAllWatches();
        QCoreApplication::quit();
    });
    core.BuildDestinationFormatList();
    core.StartWatches();
    QCoreApplication::exec();
}
