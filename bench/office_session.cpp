// Times the office session: start to ready, then COUNT small docx documents
// saved as ODT and printed to PDF through the warm session. It writes the
// documents itself into FOLDER/in (for bench/office_session.sh to hand the
// same files to soffice). Usage: qarvo_office_session_bench FOLDER [COUNT]
#include "core/convert/officesession.h"
#include "engines/bridge/unowordapplicationfactory.h"
#include "engines/documents/printservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

namespace {

// The session is started this many times and the shortest start is the one printed.
constexpr int kStarts = 3;

// A bold title and forty numbered paragraphs; the number in the title makes each document's text
// different.
QByteArray DocumentRtf(int number)
{
    QByteArray body = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}}\\f0\\fs24 {\\b Document "
        + QByteArray::number(number) + "}\\par ";
    for (int paragraph = 1; paragraph <= 40; ++paragraph)
        body += "Paragraph " + QByteArray::number(paragraph)
            + ". The quick brown fox jumps over the lazy dog; pack my box with five dozen liquor jugs.\\par ";
    return body + "}";
}

// Gives the session the real printer installation, but answers the question for Ghostscript with
// the bare command name instead of a search.
OfficeSessionServices Services()
{
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    services.locateGhostscript = [] { return QStringLiteral("gs"); };
    return services;
}

// An empty string means success throughout, so this turns it into true and lets steps be chained
// with && and ||. A failure is printed as "save: reason".
bool Check(const QString &error, const char *what)
{
    if (!error.isEmpty())
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(error));
    return error.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [COUNT]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 40;
    // mkpath also succeeds for folders that exist, so the same FOLDER can be used again.
    for (const char *sub : {"in", "odt", "pdf"})
        QDir().mkpath(folder + "/" + sub);
    UnoWordApplicationFactory factory;

    // Far longer than a real start, so the first measured one replaces it.
    double bestStart = 1e9;
    for (int start = 0; start < kStarts; ++start) {
        // The session lives for one pass of the loop, so it is destroyed before the next one
        // starts. Neither its construction nor its destruction is timed.
        OfficeSession session(factory, Services());
        QElapsedTimer timer;
        timer.start();
        if (const QString error = session.StartOfficeSession(); !error.isEmpty())
            return Check(error, "start") ? 0 : 1;
        bestStart = std::min(bestStart, timer.nsecsElapsed() / 1e9);
    }

    // One more start, not timed, whose session stays alive for all the work below.
    OfficeSession session(factory, Services());
    if (!Check(session.StartOfficeSession(), "start"))
        return 1;
    WordApplication &office = *session.Application();
    QStringList sources;
    for (int number = 1; number <= count; ++number) {
        // Padded to two digits: 7 gives doc07, 40 gives doc40, and 100 simply grows to doc100.
        const QString name = QStringLiteral("doc%1").arg(number, 2, 10, QChar('0'));
        const QString rtf = folder + "/" + name + ".rtf";
        QFile file(rtf);
        if (!file.open(QIODevice::WriteOnly) || file.write(DocumentRtf(number)) < 0)
            return 1;
        file.close();
        // The office itself turns the RTF into the docx input, before the warm timer starts, so
        // making the inputs is not part of the result.
        auto document = office.Open(rtf, {});
        // The || stops at a failed open, so document.value is used only when there is a document.
        if (!Check(document.error, "make") || !Check(document.value->SaveAs(folder + "/in/" + name + ".docx", wdFormatXMLDocument), "make"))
            return 1;
        // Only the docx copies in FOLDER/in remain as input.
        QFile::remove(rtf);
        sources.append(name);
    }

    // Seconds spent opening (and closing), saving and printing.
    double phases[3] = {0, 0, 0};
    QElapsedTimer timer;
    QElapsedTimer phase;
    timer.start();
    for (const QString &name : sources) {
        phase.start();
        auto document = office.Open(folder + "/in/" + name + ".docx", {});
        phases[0] += phase.nsecsElapsed() / 1e9;
        phase.start();
        // A failed open skips the save, and the check before printing then ends the run.
        const bool saved = Check(document.error, "open")
            && Check(document.value->SaveAs(folder + "/odt/" + name + ".odt", 100), "save");
        phases[1] += phase.nsecsElapsed() / 1e9;
        phase.start();
        // The first failure ends the benchmark without printing times, so the printed count is
        // also the number of files that went through.
        if (!saved || !Check(document.value->PrintOut(folder + "/pdf/" + name + ".pdf"), "print"))
            return 1;
        phases[2] += phase.nsecsElapsed() / 1e9;
        // Closing is added to the opening time, so the three phases together come close to the
        // warm total.
        phase.start();
        document.value->Close();
        phases[0] += phase.nsecsElapsed() / 1e9;
    }
    const double warm = timer.nsecsElapsed() / 1e9;
    // One name and value per line; the start time is the best of the cold starts, the others are
    // sums over all files.
    std::printf("start_to_ready_seconds %.3f\nwarm_seconds %.3f\nopen_seconds %.3f\nsave_seconds %.3f\n"
                "print_seconds %.3f\nfiles %d\n",
                bestStart, warm, phases[0], phases[1], phases[2], count);
    return 0;
}
