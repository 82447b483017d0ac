// Times one recursive, sorted ThhFindFile search; bench/find_files.sh runs it.
// Usage: qarvo_find_files_bench FOLDER MASKS [RUNS]
#include "files/findfile.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstdlib>

// Prints the file count and the best time on one line; too few arguments give the usage text and
// exit code 2.
int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER MASKS [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    qint64 best = -1;
    int fileCount = 0;
    for (int run = 0; run < runs; ++run) {
        // A fresh finder for each run, so nothing is carried over from the run before.
        ThhFindFile finder;
        finder.SetDirectory(QString::fromLocal8Bit(argv[1]));
        finder.SetFilter(QString::fromLocal8Bit(argv[2]));
        finder.SetRecurse(true);
        finder.SetSorted(true);
        QElapsedTimer timer;
        timer.start();
        finder.Execute();
        // Whole microseconds: 2,345,678 ns becomes 2345.
        const qint64 elapsed = timer.nsecsElapsed() / 1000;
        fileCount = finder.FileCount();
        // -1 stands for "no time yet", so the first run is taken whatever it took.
        if (best < 0 || elapsed < best)
            best = elapsed;
    }
    std::printf("%d %lld\n", fileCount, static_cast<long long>(best));
    return 0;
}
