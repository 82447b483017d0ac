// Times the office's liveness call while the office converts a long
// document, beside a call through the office's desktop (which waits for the
// document lock the conversion holds), then with the office stopped
// (SIGSTOP) and continued. Prints one line per phase with the longest answer
// of each call. Usage: qarvo_office_liveness_bench FOLDER [PAGES]
#include "core/metrics/officeroster.h"
#include "engines/bridge/officeconnection.h"
#include "engines/bridge/unoapplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
// Each page gets a bold heading, twelve paragraphs and a forced break, so the document's length,
// and with it the time the conversion holds the office busy, grows with the page count.
QByteArray LongRtf(int pages)
{
    QByteArray body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\f0\\fs22 ";
    for (int page = 1; page <= pages; ++page) {
        body += "{\\b Page " + QByteArray::number(page) + "}\\par ";
        for (int paragraph = 1; paragraph <= 12; ++paragraph)
            body += "The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs. "
                    "Sphinx of black quartz, judge my vow, and how vexingly quick daft zebras jump.\\par ";
        body += "\\page ";
    }
    return body + "}";
}

// The times are in milliseconds; unanswered counts probes out of the total in probes, not single
// reasons.
struct Longest
{
    qint64 liveness = 0;
    qint64 desktop = 0;
    int unanswered = 0;
    int probes = 0;
};

// Probes until done: the liveness call through the roster every 100 ms on
// this thread, the desktop call on a thread of its own.
Longest Probe(OfficeRoster &roster, OfficeConnection &office, const std::atomic<bool> &done)
{
    Longest longest;
    // Atomic because the desktop thread writes it while this function's own thread is running.
    std::atomic<qint64> desktopLongest = 0;
    std::thread desktop([&] {
        while (!done) {
            QElapsedTimer timer;
            timer.start();
            // An exception leaving a std::thread ends the whole process, so it is swallowed here;
            // the time of a failed call still counts below.
            try {
                office.Desktop()->getFrames();
            } catch (...) {
            }
            // Only this thread stores the value, so reading it and then storing the larger one
            // loses no update.
            desktopLongest = std::max<qint64>(desktopLongest, timer.elapsed());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // The flag is looked at between probes only, so a call under way when the conversion ends is
    // still finished and counted.
    while (!done) {
        QElapsedTimer timer;
        timer.start();
        const QStringList reasons = roster.Unanswered(std::chrono::milliseconds(1000));
        longest.liveness = std::max(longest.liveness, timer.elapsed());
        // An empty list means that the office answered; several reasons from one probe still count
        // as one.
        longest.unanswered += reasons.isEmpty() ? 0 : 1;
        ++longest.probes;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The thread uses locals of this function by reference, so it must end before the return. A
    // desktop call still waiting is waited for here, which gets its full time into the result.
    desktop.join();
    longest.desktop = desktopLongest;
    return longest;
}

void Print(const char *phase, const Longest &longest, qint64 phaseMilliseconds)
{
    std::printf("%-28s %7lld ms  liveness longest %5lld ms, unanswered %d of %d  desktop call longest %6lld ms\n",
                phase, qint64(phaseMilliseconds), qint64(longest.liveness), longest.unanswered, longest.probes,
                qint64(longest.desktop));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [PAGES]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int pages = argc > 2 ? std::atoi(argv[2]) : 100;
    const QString source = folder + "/long.rtf";
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(LongRtf(pages)) < 0)
        return 1;
    // Closed before the office opens the file, so that no text is left in this process's buffer.
    file.close();

    ConversionMetrics metrics;
    OfficeRoster roster(metrics);
    auto started = OfficeConnection::Start(std::chrono::seconds(300));
    if (!started.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(started.error));
        return 1;
    }
    std::shared_ptr<OfficeConnection> office = started.value;
    // Joined before the first probe, because the probes ask through the roster and not through
    // this connection.
    office->JoinRoster(roster);
    UnoApplication word(office);

    std::atomic<bool> done = false;
    QString error;
    QElapsedTimer timer;
    timer.start();
    // The conversion has its own thread, which leaves the main thread free to probe meanwhile.
    std::thread convert([&] {
        auto document = word.Open(source, {});
        // error is written on this thread and read by main only after the join. done is set last,
        // so the probes cover opening, printing and closing.
        error = document.Ok() ? document.value->PrintOut(folder + "/long.pdf") : document.error;
        if (document.Ok())
            document.value->Close();
        done = true;
    });
    const Longest converting = Probe(roster, *office, done);
    convert.join();
    // A failed conversion is only reported; the stopped and continued phases still run.
    if (!error.isEmpty())
        std::fprintf(stderr, "conversion: %s\n", qPrintable(error));
    Print("converting", converting, timer.elapsed());

    const auto pid = pid_t(office->ProcessId());
    ::kill(pid, SIGSTOP);
    timer.restart();
    // One call with the same 1000 ms limit as in the probes, now against a process that cannot run
    // at all.
    const QStringList stopped = roster.Unanswered(std::chrono::milliseconds(1000));
    std::printf("%-28s %7lld ms  %s\n", "stopped (SIGSTOP)", qint64(timer.elapsed()),
                stopped.isEmpty() ? "answered" : qPrintable(stopped.join("; ")));
    ::kill(pid, SIGCONT);
    timer.restart();
    QStringList continued = roster.Unanswered(std::chrono::milliseconds(1000));
    std::printf("%-28s %7lld ms  %s\n", "continued (SIGCONT)", qint64(timer.elapsed()),
                continued.isEmpty() ? "answered" : qPrintable(continued.join("; ")));
    // Comes after SIGCONT, since a stopped process could not act on the request.
    word.Quit();
    return 0;
}
