// Times ConvertDocument per file for COUNT documents of FOLDER/in (*.docx)
// into PDF through Ghostscript (-1), PNG pages (-6) and docx (12), split into
// the time spent in office calls, in Ghostscript runs and in our own code.
// The office session is started and warmed up before the clock runs.
// Usage: qarvo_dispatcher_bench FOLDER
#include "core/convert/documentdispatcher.h"
#include "core/convert/officesession.h"
#include "core/state/conversionoptions.h"
#include "engines/bridge/unowordapplicationfactory.h"
#include "engines/documents/printservice.h"
#include "postscript/ghostscript/ghostscriptrenderer.h"
#include "postscript/settings/outputformatsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Adds the time of every call it wraps to one counter.
class Stopwatch
{
public:
    // Runs the call and returns its result unchanged. Calls on one stopwatch must not nest, or the
    // inner time would be added twice; the wrappers below keep to this by calling nothing but
    // their inner object.
    template <typename Call>
    auto Time(Call &&call)
    {
        QElapsedTimer timer;
        timer.start();
        // The time is added in a destructor, so the result can be returned directly, whatever its
        // type, and a call left by an exception is counted too. Declared after the timer, this
        // object is destroyed before it and can still read it.
        struct Add
        {
            QElapsedTimer &timer;
            qint64 &total;
            ~Add() { total += timer.nsecsElapsed(); }
        } add{timer, m_nanoseconds};
        return call();
    }
    double Seconds() const { return m_nanoseconds / 1e9; }
    void Reset() { m_nanoseconds = 0; }

private:
    // Sums up over all calls until Reset.
    qint64 m_nanoseconds = 0;
};

// Stands in for a document and passes each call on to the real one with arguments and result
// unchanged, charging the time to a stopwatch it shares with the application. It holds that
// stopwatch by reference, so the stopwatch must outlive it.
class TimedDocument : public WordDocument
{
    Stopwatch &m_watch;

    template <typename Call>
    auto Time(Call &&call)
    {
        return m_watch.Time(std::forward<Call>(call));
    }

public:
    TimedDocument(std::unique_ptr<WordDocument> inner, Stopwatch &watch)
        : m_watch(watch)
        , m_inner(std::move(inner))
    {
    }
    // Releases the inner document inside the timed call. Left to the member's own destruction,
    // after this body, that time would count as own code.
    ~TimedDocument() override { m_watch.Time([&] { m_inner.reset(); return 0; }); }

    QString UnProtect(const QString &p) override { return m_watch.Time([&] { return m_inner->UnProtect(p); }); }
    QString SaveAs(const QString &path, int format, const WordSaveChoices &choices) override
    {
        return m_watch.Time([&] { return m_inner->SaveAs(path, format, choices); });
    }
    QString Save() override { return m_watch.Time([&] { return m_inner->Save(); }); }
    QString Close() override { return m_watch.Time([&] { return m_inner->Close(); }); }
    QString PrintOut(const QString &file, const WordPageRange &range) override
    {
        return m_watch.Time([&] { return m_inner->PrintOut(file, range); });
    }
    QString SetTrackRevisions(bool on) override { return Time([&] { return m_inner->SetTrackRevisions(on); }); }
    QString SetPrintRevisions(bool on) override { return Time([&] { return m_inner->SetPrintRevisions(on); }); }
    QString SetShowRevisions(bool on) override { return Time([&] { return m_inner->SetShowRevisions(on); }); }
    WordResult<int> InlineShapeCount() override { return Time([&] { return m_inner->InlineShapeCount(); }); }
    WordResult<int> InlineShapeType(int i) override { return Time([&] { return m_inner->InlineShapeType(i); }); }
    QString BreakInlineShapeLink(int i) override { return Time([&] { return m_inner->BreakInlineShapeLink(i); }); }
    QString AddPicture(const QString &path, double w, double h) override
    {
        return m_watch.Time([&] { return m_inner->AddPicture(path, w, h); });
    }
    WordResult<int> PageCount() override { return m_watch.Time([&] { return m_inner->PageCount(); }); }
    QString SetMargins(double t, double b, double l, double r) override
    {
        return m_watch.Time([&] { return m_inner->SetMargins(t, b, l, r); });
    }
    QString ImportMacroModule(const QString &p) override { return Time([&] { return m_inner->ImportMacroModule(p); }); }
    QString RunMacro(const QString &n) override { return m_watch.Time([&] { return m_inner->RunMacro(n); }); }

private:
    std::unique_ptr<WordDocument> m_inner;
};

// The middle link of the chain: TimedFactory wraps the application it creates in this class, and
// this class wraps each document it opens or adds, so the session's office calls reach the
// stopwatch without the session knowing.
class TimedApplication : public WordApplication
{
public:
    TimedApplication(std::unique_ptr<WordApplication> inner, Stopwatch &watch)
        : m_inner(std::move(inner))
        , m_watch(watch)
    {
    }

    WordResult<QString> Version() override { return m_watch.Time([&] { return m_inner->Version(); }); }
    QString SetVisible(bool v) override { return m_watch.Time([&] { return m_inner->SetVisible(v); }); }
    QString SetDisplayAlerts(bool d) override { return m_watch.Time([&] { return m_inner->SetDisplayAlerts(d); }); }
    WordResult<std::unique_ptr<WordDocument>> Open(const QString &path, const WordOpenOptions &options) override
    {
        // Only the inner call is timed; building the wrapper stays outside the clock.
        return Wrap(m_watch.Time([&] { return m_inner->Open(path, options); }));
    }
    WordResult<std::unique_ptr<WordDocument>> Add() override
    {
        return Wrap(m_watch.Time([&] { return m_inner->Add(); }));
    }
    QString ActivePrinter() override { return m_watch.Time([&] { return m_inner->ActivePrinter(); }); }
    QString SetActivePrinter(const QString &p) override
    {
        return m_watch.Time([&] { return m_inner->SetActivePrinter(p); });
    }
    QString Run(const QString &m) override { return m_watch.Time([&] { return m_inner->Run(m); }); }
    WordResult<QList<WordFileConverter>> FileConverters() override
    {
        return m_watch.Time([&] { return m_inner->FileConverters(); });
    }
    bool IsAlive() override { return m_watch.Time([&] { return m_inner->IsAlive(); }); }
    // This call and ProcessName are passed on untimed, so whatever they take shows up as own time.
    bool ShowsWindows() const override { return m_inner->ShowsWindows(); }
    QString ProcessName() const override { return m_inner->ProcessName(); }
    void Quit() override { m_watch.Time([&] { m_inner->Quit(); return 0; }); }

private:
    // A failed result passes through untouched with its error, so no wrapper is ever put around a
    // document that was not opened.
    WordResult<std::unique_ptr<WordDocument>> Wrap(WordResult<std::unique_ptr<WordDocument>> opened)
    {
        if (opened.Ok())
            opened.value = std::make_unique<TimedDocument>(std::move(opened.value), m_watch);
        return opened;
    }

    std::unique_ptr<WordApplication> m_inner;
    Stopwatch &m_watch;
};

// Supplies the session with timed applications. Create and Capabilities are not timed themselves:
// an office started during a measured run would raise the total and the own time, not the office
// time.
class TimedFactory : public WordApplicationFactory
{
public:
    explicit TimedFactory(Stopwatch &watch) : m_watch(watch) {}
    WordResult<std::unique_ptr<WordApplication>> Create() override
    {
        auto created = m_inner.Create();
        if (created.Ok())
            created.value = std::make_unique<TimedApplication>(std::move(created.value), m_watch);
        return created;
    }
    WordResult<WordCapabilities> Capabilities() override { return m_inner.Capabilities(); }

private:
    UnoWordApplicationFactory m_inner;
    Stopwatch &m_watch;
};

// Times the Ghostscript runs on a stopwatch of their own. Locating the program is passed on
// untimed.
class TimedRenderer : public PostScriptRenderer
{
public:
    explicit TimedRenderer(Stopwatch &watch) : m_watch(watch) {}
    QString LocateGhostscript() override { return m_inner.LocateGhostscript(); }
    QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                           const GhostscriptOutput &settings, GhostscriptInput kind,
                           const std::function<bool()> &stopRequested) override
    {
        return m_watch.Time(
            [&] { return m_inner.RunGhostscript(program, input, output, settings, kind, stopRequested); });
    }

private:
    GhostscriptRenderer m_inner;
    Stopwatch &m_watch;
};

} // namespace

// Exits with 2 when the folder argument or the documents are missing and with 1 when a warm-up
// conversion fails. Errors in the measured runs are counted in the table and leave the exit code
// at 0.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Sorted by name, so repeated runs take the documents in the same order and warm up with the
    // same one.
    const QStringList documents = QDir(folder + "/in").entryList({"*.docx"}, QDir::Files, QDir::Name);
    if (documents.isEmpty()) {
        std::fprintf(stderr, "no documents in %s/in\n", argv[1]);
        return 2;
    }

    // The stopwatches come first because the wrappers refer to them. Locals are destroyed in
    // reverse order, so a document or application released while the session goes down still finds
    // its stopwatch.
    Stopwatch office;
    Stopwatch ghostscript;
    TimedFactory factory(office);
    TimedRenderer renderer(ghostscript);
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    // Captures the renderer by reference; it is declared before the session and so outlives it.
    services.locateGhostscript = [&renderer] { return renderer.LocateGhostscript(); };
    OfficeSession session(factory, services);
    DispatcherSettings settings;
    settings.printerJobCount = PrinterJobCount;
    DocumentDispatcher dispatcher(session, renderer, settings);
    const OutputFormatSettings outputSettings;

    // The number selects the conversion and its output settings and also names the result folder;
    // the extension completes the destination path.
    const struct
    {
        int number;
        const char *extension;
        const char *name;
    } formats[] = {
        {-1, ".pdf", "PDF through Ghostscript (-1)"},
        {-6, ".png", "PNG pages (-6)"},
        {12, ".docx", "docx (12)"},
    };

    const auto optionsOf = [&outputSettings](int number) {
        return ConversionOptions{{}, outputSettings.GhostscriptOutputOf(number)};
    };
    // Warm up: the session starts, and each route runs once.
    for (const auto &format : formats) {
        // Writes to a folder of its own, apart from the measured results. An error ends the
        // program here, since the figures for that route would mean little.
        const QString error = dispatcher.ConvertDocument(folder + "/in/" + documents.first(),
                                                         folder + "/warm-up/out" + format.extension, format.number,
                                                         optionsOf(format.number));
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s: %s\n", format.name, qPrintable(error));
            return 1;
        }
    }

    std::printf("%d documents, milliseconds per file\n", int(documents.size()));
    std::printf("%-30s %8s %8s %8s %8s %7s\n", "destination", "total", "office", "gs", "own", "errors");
    for (const auto &format : formats) {
        // Built before the clock starts, so the lookup is not part of the measured time.
        const ConversionOptions options = optionsOf(format.number);
        // Drops what the warm-up or the previous format left on the stopwatches, so each row
        // covers one format alone.
        office.Reset();
        ghostscript.Reset();
        int errors = 0;
        QElapsedTimer total;
        total.start();
        for (const QString &document : documents) {
            // For "a.b.docx" and format -1 this gives FOLDER/out-1/a.b.pdf, since completeBaseName
            // cuts only the last suffix. Name and extension are filled in by one arg call, so a
            // "%4" inside a document's name stays as it is.
            const QString destination = QString("%1/out%2/%3%4")
                                            .arg(folder)
                                            .arg(format.number)
                                            .arg(QFileInfo(document).completeBaseName(), format.extension);
            const QString error =
                dispatcher.ConvertDocument(folder + "/in/" + document, destination, format.number, options);
            if (!error.isEmpty()) {
                // A failed document stays in the averages: its time is in the total and it counts
                // in the divisor.
                ++errors;
                std::fprintf(stderr, "%s: %s\n", qPrintable(document), qPrintable(error));
            }
        }
        // A double for the divisions below. It is never zero, as an empty folder ended the program
        // earlier.
        const double files = documents.size();
        // Read once, before the row is printed, so both columns that use it agree.
        const double seconds = total.nsecsElapsed() / 1e9;
        // Own time is what the two stopwatches leave of the total, including this loop's work on
        // paths and error lines. Ten files in 5 s with 3 s of office and 1 s of Ghostscript print
        // as 500.0, 300.0, 100.0 and 100.0.
        std::printf("%-30s %8.1f %8.1f %8.1f %8.1f %7d\n", format.name, 1000 * seconds / files,
                    1000 * office.Seconds() / files, 1000 * ghostscript.Seconds() / files,
                    1000 * (seconds - office.Seconds() - ghostscript.Seconds()) / files, errors);
    }
    return 0;
}
