#include "tests/engines/officefixture.h"

#include "core/batch/conversionqueue.h"
#include "core/interfaces/officebackend.h"
#include "engines/bridge/unowordapplicationfactory.h"
#include "engines/documents/printservice.h"
#include "postscript/ghostscript/ghostscriptrenderer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>
#include <atomic>
#include <csignal>

namespace {
constexpr int kBoundSeconds = 8;

// The real factory, noting the office of each instance it hands out.
class RecordingFactory : public WordApplicationFactory
{
public:
    explicit RecordingFactory(WordApplicationFactory &factory)
        : m_factory(factory)
    {
    }

    WordResult<std::unique_ptr<WordApplication>> Create() override
    {
        // One worker at a time, so that the new office is this worker's.
        static QMutex startMutex;
        const QMutexLocker lock(&startMutex);
        const QList<pid_t> before = OfficeChildren();
        auto created = m_factory.Create();
        for (const pid_t child : OfficeChildren()) {
            if (!before.contains(child))
                office = child;
        }
        return created;
    }
    WordResult<WordCapabilities> Capabilities() override { return m_factory.Capabilities(); }

    std::atomic<pid_t> office = 0;

private:
    WordApplicationFactory &m_factory;
};

// Real Ghostscript, with faults chosen by the destination's name: "gsfails"
// ends with an error, "gswaits" waits after writing its output until a
// file "release" appears beside this script.
const QByteArray kGhostscriptWithFaults = R"(#!/bin/sh
case "$*" in
*gsfails*) exec /usr/bin/gs "$@" -c nosuchoperator ;;
*gswaits*) /usr/bin/gs "$@" || exit 1; until [ -e "${0%/*}/release" ]; do sleep 0.1; done ;;
*) exec /usr/bin/gs "$@" ;;
esac
)";

// The real converter of a worker. For a source named "hang" it stops the
// office (SIGSTOP) as each guarded office call begins, as an office that
// hangs on a document would, in every office the file is tried in: the
// session's life check before the file has passed by then.
class HangingBackend : public ConversionBackend
{
public:
    HangingBackend(WordApplicationFactory &factory, PostScriptRenderer &renderer, DispatcherSettings settings,
                   const QString &ghostscript)
        : m_offices(factory)
        , m_backend(m_offices, Services(ghostscript), renderer, std::move(settings),
                    [this] { return std::make_unique<StopOffice>(*this); })
    {
    }

    QString StartOfficeSession() override { return m_backend.StartOfficeSession(); }

    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const ConversionOptions &options) override
    {
        m_hangs = QFileInfo(source).baseName() == "hang";
        return m_backend.ConvertDocument(source, destination, formatNumber, options);
    }
    QStringList WrittenFiles() const override { return m_backend.WrittenFiles(); }
    std::shared_future<ConversionEnd> StartConversion(const QString &source, const QString &destination,
                                                      int formatNumber, const ConversionOptions &options) override
    {
        m_hangs = QFileInfo(source).baseName() == "hang";
        return m_backend.StartConversion(source, destination, formatNumber, options);
    }
    void EndBatch() override { m_backend.EndBatch(); }

private:
    class StopOffice : public DialogWatchdog
    {
    public:
        explicit StopOffice(HangingBackend &backend)
            : m_owner(backend)
        {
        }
        void Start(const DialogWatch &) override
        {
            if (m_owner.m_hangs && m_owner.m_offices.office > 0)
                ::kill(m_owner.m_offices.office, SIGSTOP);
        }
        void Stop() override {}

    private:
        HangingBackend &m_owner;
    };

    static OfficeSessionServices Services(const QString &ghostscript)
    {
        OfficeSessionServices services;
        services.installVirtualPrinter = InstallVirtualPrinter;
        services.locateGhostscript = [ghostscript] { return ghostscript; };
        return services;
    }

    RecordingFactory m_offices;
    OfficeBackend m_backend;
    std::atomic<bool> m_hangs = false;
};

class QueueOfficesTest : public testing::Test
{
protected:
    QueueOfficesTest()
        : log(folder.Path(), false)
        , factory(std::chrono::seconds(kBoundSeconds))
    {
    }

    std::unique_ptr<ConversionQueue> MakeQueue(int workers, const QString &ghostscript = "/usr/bin/gs")
    {
        DispatcherSettings settings;
        settings.helperDir = QStringLiteral(QARVO_PROGRAM_DIR "/");
        settings.waitBound = std::chrono::seconds(kBoundSeconds);
        return std::make_unique<ConversionQueue>(
            log,
            [this, settings, ghostscript] {
                return std::make_unique<HangingBackend>(factory, renderer, settings, ghostscript);
            },
            workers);
    }

    ConversionRequest ToDoc(const QString &folderName) const
    {
        return ConversionRequest(ConversionSource{folder.Path() + folderName, true, "*.rtf"},
                                 folder.Path() + "out", {0, ".doc"});
    }

    ConversionRequest ToPdf(const QString &folderName) const
    {
        return ConversionRequest(ConversionSource{folder.Path() + folderName, true, "*.rtf"},
                                 folder.Path() + "out", {-1, ".pdf"},
                                 ConversionOptions{{}, GhostscriptOutput{{"-sDEVICE=pdfwrite"}, {}, {}}});
    }

    // Real Ghostscript behind a script that brings the faults of kGhostscriptWithFaults.
    QString GhostscriptWithFaults() const
    {
        const QString script = folder.Write("gs/gs", kGhostscriptWithFaults);
        QFile(script).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        return script;
    }

    static void WhenStarted(QueuedBatch *batch, const QString &nameEnd, const std::function<void()> &action)
    {
        QObject::connect(batch, &QueuedBatch::FileStarted,
                         [nameEnd, action](const ConversionProgress &progress) {
                             if (progress.source.endsWith(nameEnd))
                                 action();
                         });
    }

    // The files a batch left in the destination folder, hidden ones included.
    QStringList Outputs() const
    {
        return QDir(folder.Path() + "out").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    struct Done
    {
        int errorCount = -1;
        QStringList errorLines;
    };

    static Done WaitFor(QueuedBatch *batch)
    {
        Done done;
        QEventLoop loop;
        QObject::connect(batch, &QueuedBatch::Done, &loop, [&](int errorCount, const QStringList &errorLines) {
            done = {errorCount, errorLines};
            loop.quit();
        });
        // Only keeps a broken queue from hanging the run.
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
        return done;
    }

    ScratchFolder folder;
    ConversionLog log;
    UnoWordApplicationFactory factory;
    // A Ghostscript pass that never ends fails a test within a minute. The
    // faulty Ghostscript picks its faults by the file on its command line, so
    // each pass runs one of its own.
    GhostscriptRenderer renderer{60, GhostscriptRenderer::Processes::OnePerRun};
};
} // namespace

// One file hangs every office it is tried in: it fails once the office's
// bound has passed in the office it was first tried in and in the new one,
// the other worker goes on, the hung offices are replaced, and every other
// file is converted.
TEST_F(QueueOfficesTest, AHungOfficeFailsOneFileWhileTheOtherWorkerGoesOn)
{
    const QStringList names{"a1", "a2", "hang", "b1", "b2", "b3"};
    for (const QString &name : names)
        folder.Write("in/" + name + ".rtf", Rtf("Qarvo " + name.toUtf8()));
    {
        const auto queue = MakeQueue(2);
        QStringList converted;
        QueuedBatch *batch = queue->Submit(ToDoc("in/"));
        QObject::connect(batch, &QueuedBatch::FileDone, [&](const ConversionProgress &progress, const QString &error) {
            if (error.isEmpty())
                converted << QFileInfo(progress.source).baseName();
        });
        const Done done = WaitFor(batch);
        EXPECT_EQ(done.errorCount, 1);
        ASSERT_EQ(done.errorLines.size(), 1);
        EXPECT_TRUE(done.errorLines.first().startsWith("Error, Can't convert " + folder.Path() + "in/hang.rtf!"));
        EXPECT_TRUE(done.errorLines.first().contains(QString("within %1 seconds").arg(kBoundSeconds)))
            << done.errorLines.first().toStdString();
        EXPECT_EQ(converted, (QStringList{"a1", "a2", "b1", "b2", "b3"}));
        for (const QString &name : converted)
            EXPECT_EQ(FileType(folder.Path() + "out/" + name + ".doc").left(26), "Composite Document File V2") << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(folder.Path() + "out/hang.doc"));
    }
    // The queue ended both offices, the stopped one included.
    EXPECT_TRUE(OfficeChildren().isEmpty());
}

// One worker: the first file's Ghostscript pass runs on until the office has
// started the second file ("gswaits" waits for that), and a failing pass
// costs only its own file. Results are those of files converted one by one.
TEST_F(QueueOfficesTest, GhostscriptPassesRunWhileTheOfficeTakesTheNextFile)
{
    const QStringList names{"1-gswaits", "2-gsfails", "3-plain"};
    for (const QString &name : names)
        folder.Write("in/" + name + ".rtf", Rtf("Qarvo " + name.toUtf8()));
    const auto queue = MakeQueue(1, GhostscriptWithFaults());
    QueuedBatch *batch = queue->Submit(ToPdf("in/"));
    WhenStarted(batch, "2-gsfails.rtf", [this] { folder.Write("gs/release", {}); });
    QStringList lines;
    QObject::connect(batch, &QueuedBatch::LineWritten, [&](const QString &line) { lines << line; });
    const Done done = WaitFor(batch);

    EXPECT_EQ(done.errorCount, 1);
    ASSERT_EQ(done.errorLines.size(), 1);
    EXPECT_TRUE(done.errorLines.first().startsWith("Error, Can't convert " + folder.Path() + "in/2-gsfails.rtf!"));
    EXPECT_TRUE(done.errorLines.first().contains("nosuchoperator")) << done.errorLines.first().toStdString();
    ASSERT_EQ(lines.size(), 3);
    for (int index = 0; index < names.size(); ++index)
        EXPECT_TRUE(lines[index].contains(names[index])) << lines[index].toStdString();
    EXPECT_EQ(Outputs(), (QStringList{"1-gswaits.pdf", "3-plain.pdf"}));
    EXPECT_TRUE(PdfText(folder.Path() + "out/1-gswaits.pdf").contains("Qarvo 1-gswaits"));
    EXPECT_TRUE(PdfText(folder.Path() + "out/3-plain.pdf").contains("Qarvo 3-plain"));
}

// A stop while a Ghostscript pass is in flight: that pass goes on to its
// end and its file is converted, as is the file the office was on; no
// further file starts, and the batch ends with its one "stopped" line.
TEST_F(QueueOfficesTest, AStopDuringAGhostscriptPassFinishesThePass)
{
    const QStringList names{"1-plain", "2-gswaits", "3-plain", "4-plain"};
    for (const QString &name : names)
        folder.Write("in/" + name + ".rtf", Rtf("Qarvo " + name.toUtf8()));
    const auto queue = MakeQueue(1, GhostscriptWithFaults());
    // The third file starts once the second one's pass is under way; that
    // pass ends only after the stop.
    QueuedBatch *batch = queue->Submit(ToPdf("in/"));
    WhenStarted(batch, "3-plain.rtf", [this, batch] {
        batch->RequestStop();
        folder.Write("gs/release", {});
    });
    const Done done = WaitFor(batch);

    EXPECT_EQ(Outputs(), (QStringList{"1-plain.pdf", "2-gswaits.pdf", "3-plain.pdf"}));
    for (const QString &name : {"1-plain", "2-gswaits", "3-plain"})
        EXPECT_TRUE(PdfText(folder.Path() + "out/" + name + ".pdf").contains("Qarvo " + name)) << name.toStdString();
    EXPECT_EQ(done.errorLines, QStringList{"Error, the conversion was stopped: 1 files were not converted"});
    EXPECT_EQ(done.errorCount, 1);
}
