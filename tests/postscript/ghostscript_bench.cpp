// Times the Ghostscript runner against a plain gs command doing the same work:
// a 20-page PostScript document to PDF and to PNG at 150 dpi.
// Usage: qarvo_bench_ghostscript [runs]   (run by bench/ghostscript_runner.sh)
#include "core/convert/outputfiles.h"
#include "postscript/ghostscript/ghostscriptrunner.h"
#include "postscript/settings/outputformatsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Baselines run from 760 down to 760 - 49 * 14 = 74 points, so all fifty lines fit on the page.
// The font is set once at the top, since showpage leaves the current font alone.
QByteArray TwentyPageDocument()
{
    QByteArray program = "%!PS-Adobe-3.0\n%%Pages: 20\n/Times-Roman findfont 11 scalefont setfont\n";
    for (int page = 1; page <= 20; ++page) {
        for (int line = 0; line < 50; ++line)
            program += "72 " + QByteArray::number(760 - line * 14) + " moveto (Page " + QByteArray::number(page)
                       + ", line " + QByteArray::number(line)
                       + ": the quick brown fox jumps over the lazy dog, again and again.) show\n";
        program += "0.8 0.2 0.2 setrgbcolor 400 60 120 80 rectfill 0 setgray showpage\n";
    }
    return program;
}

// Takes its own copy, so sorting leaves the caller's list as it was. An even count gives the upper
// of the two middle values: with four runs, index 2 is the third smallest. The list must not be
// empty, which main ensures by asking for at least one run.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Run> double TimeRuns(int runs, Run run)
{
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    return Median(seconds);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // atoi gives 0 for text that is not a number, and the lower bound of 1 turns that into a
    // single run.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString gs = LocateGhostscript();
    if (gs.isEmpty()) {
        std::fprintf(stderr, "Ghostscript is not installed\n");
        return 1;
    }
    QTemporaryDir folder;
    const QString input = folder.filePath("document.ps");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(TwentyPageDocument()) < 0)
        return 1;
    // Closing flushes the buffered document to disk before another process reads it.
    file.close();

    const OutputFormatSettings settings;
    std::printf("%-12s %10s %10s %8s   (median of %d runs, 20 pages)\n", "output", "runner s", "plain s", "ratio",
                runs);
    for (const auto &[name, format, output] : {std::tuple{"PDF", -1, "document.pdf"},
                                               std::tuple{"PNG 150 dpi", -6, "document.png"}}) {
        const GhostscriptOutput ghostscript = settings.GhostscriptOutputOf(format);
        const QString outputPath = folder.filePath(output);
        QString error;
        // The time covers the whole call, including whatever the runner does around the
        // Ghostscript process itself.
        const double runner = TimeRuns(runs, [&] { error = RunGhostscript(gs, input, outputPath, ghostscript); });
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(error));
            return 1;
        }
        // The same Ghostscript work with the device arguments on a plain command line.
        const QStringList plainArguments =
            QStringList{"-dNOPAUSE", "-dBATCH", "-dSAFER"}
            + ghostscript.deviceArguments
            + QStringList{"-sOutputFile=" + GhostscriptOutputPath(outputPath, ghostscript.pageFilePattern), input};
        // Both outputs go to the null device, so nothing has to be read from pipes while timing.
        // The wait has no time limit, so the time runs to the end of the process. The output path
        // is the runner's, whose files are overwritten.
        const double plain = TimeRuns(runs, [&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.setStandardErrorFile(QProcess::nullDevice());
            process.start(gs, plainArguments);
            process.waitForFinished(-1);
        });
        // A ratio above 1 means that the runner is slower: 1.2 s against 1.0 s prints 1.20.
        std::printf("%-12s %10.3f %10.3f %8.2f\n", name, runner, plain, runner / plain);
    }
    return 0;
}
