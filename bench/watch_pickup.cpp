// Pick-up latency of a watched folder: a writer creates a file, writes it in
// a few pieces and closes it; the time from the close to the moment the file
// comes out of the intake (ready to convert) is measured, for the default
// settle time and without one. Prints one line per settle time.
#include "core/state/conversionlog.h"
#include "watch/watchintake.h"
#include "watch/watchlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

namespace {
constexpr int kFiles = 20;

void Measure(std::chrono::milliseconds settleTime)
{
    QTemporaryDir folder;
    const QString in = folder.path() + "/in";
    QDir().mkpath(in);
    ConversionLog log(folder.path(), false);
    WatchList list(folder.path() + "/watcher.ini");
    WatchIntake intake(list, log);
    intake.SetSettleTime(settleTime);
    list.AddWatchRow({true, in, "Same File Path", "*.txt", "No", "PDF"});
    list.StartWatches();

    QElapsedTimer sinceClose;
    QList<qint64> latencies;
    bool ready = false;
    QObject::connect(&intake, &WatchIntake::FileReady, [&] {
        latencies << sinceClose.elapsed();
        ready = true;
    });
    for (int i = 0; i < kFiles; ++i) {
        ready = false;
        QFile file(in + QStringLiteral("/file%1.txt").arg(i));
        file.open(QIODevice::WriteOnly);
        for (int piece = 0; piece < 4; ++piece) {
            file.write(QByteArray(4096, 'x'));
            file.flush();
            QTest::qWait(50);
        }
        file.close();
        sinceClose.start();
        QTest::qWaitFor([&] { return ready; }, 30000);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("settle %5lld ms: pick-up after close  median %4lld ms  worst %4lld ms  (target %lld ms)  %d files\n",
                static_cast<long long>(settleTime.count()), latencies[latencies.size() / 2], latencies.back(),
                static_cast<long long>(settleTime.count() + 500), int(latencies.size()));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Measure(1000ms);
    Measure(0ms);
    return 0;
}
