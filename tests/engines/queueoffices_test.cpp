#include "tests/engines/officefixture.h"

#include "core/conversionqueue.h"
#include "core/officebackend.h"
#include "engines/printservice.h"
#include "engines/unowordapplicationfactory.h"
#include "postscript/ghostscriptrenderer.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMutex>
#include <QTimer>
#include <atomic>
#include <csignal>

namespace {
constexpr int kBoundSeconds = 8;

// The real converter of a worker, which notes its office when the session
// starts. For a source named "hang" it stops that office (SIGSTOP) as the
// first guarded office call begins, as an office that hangs on a document
// would: the session's life check before the file has passed by then.
class HangingBackend : public ConversionBackend
{
public:
    HangingBackend(WordApplicationFactory &factory, PostScriptRenderer &renderer, DispatcherSettings settings)
        : m_backend(factory, Services(), renderer, std::move(settings),
                    [this] { return std::make_unique<StopOffice>(*this); })
    {
    }

    QString StartOfficeSession() override
    {
        // One worker at a time, so that the new office is this worker's.
        static QMutex startMutex;
        const QMutexLocker lock(&startMutex);
        const QList<pid_t> before = OfficeChildren();
        const QString error = m_backend.StartOfficeSession();
        for (const pid_t child : OfficeChildren()) {
            if (!before.contains(child))
                m_office = child;
        }
        return error;
    }

    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const QString &options) override
    {
        m_stopAtNextCall = QFileInfo(source).baseName() == "hang";
        return m_backend.ConvertDocument(source, destination, formatNumber, options);
    }
    QStringList WrittenFiles() const override { return m_backend.WrittenFiles(); }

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
            if (m_owner.m_stopAtNextCall.exchange(false) && m_owner.m_office > 0)
                ::kill(m_owner.m_office, SIGSTOP);
        }
        void Stop() override {}

    private:
        HangingBackend &m_owner;
    };

    static OfficeSessionServices Services()
    {
        OfficeSessionServices services;
        services.installVirtualPrinter = InstallVirtualPrinter;
        services.locateGhostscript = [] { return QStringLiteral("/usr/bin/gs"); };
        return services;
    }

    OfficeBackend m_backend;
    pid_t m_office = 0;
    std::atomic<bool> m_stopAtNextCall = false;
};

class QueueOfficesTest : public testing::Test
{
protected:
    QueueOfficesTest()
        : log(folder.Path(), false)
        , factory(std::chrono::seconds(kBoundSeconds))
    {
    }

    std::unique_ptr<ConversionQueue> MakeQueue(int workers)
    {
        DispatcherSettings settings;
        settings.helperDir = QStringLiteral(QARVO_PROGRAM_DIR "/");
        settings.waitBound = std::chrono::seconds(kBoundSeconds);
        return std::make_unique<ConversionQueue>(
            log,
            [this, settings](std::function<bool()> stopRequested) {
                DispatcherSettings workerSettings = settings;
                workerSettings.stopRequested = std::move(stopRequested);
                return std::make_unique<HangingBackend>(factory, renderer, workerSettings);
            },
            workers);
    }

    ConversionRequest ToDoc(const QString &folderName) const
    {
        return ConversionRequest(ConversionSource{folder.Path() + folderName, true, "*.rtf"},
                                 folder.Path() + "out", {0, ".doc"}, ConversionOptionsState{});
    }

    struct Done
    {
        int errorCount = -1;
        QStringList errorLines;
    };

    static Done WaitFor(ConversionQueue &queue, ConversionQueue::BatchId batch)
    {
        Done done;
        QEventLoop loop;
        QObject::connect(&queue, &ConversionQueue::BatchDone, &loop,
                         [&](ConversionQueue::BatchId id, int errorCount, const QStringList &errorLines) {
                             if (id == batch) {
                                 done = {errorCount, errorLines};
                                 loop.quit();
                             }
                         });
        // Only keeps a broken queue from hanging the run.
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
        return done;
    }

    ScratchFolder folder;
    ConversionLog log;
    UnoWordApplicationFactory factory;
    GhostscriptRenderer renderer;
};
} // namespace

// One office hangs on a file: that file fails once the office's bound has
// passed, the other worker goes on, the hung office is replaced, and every
// other file is converted.
TEST_F(QueueOfficesTest, AHungOfficeFailsOneFileWhileTheOtherWorkerGoesOn)
{
    const QStringList names{"a1", "a2", "hang", "b1", "b2", "b3"};
    for (const QString &name : names)
        folder.Write("in/" + name + ".rtf", Rtf("Qarvo " + name.toUtf8()));
    {
        const auto queue = MakeQueue(2);
        QStringList converted;
        QObject::connect(queue.get(), &ConversionQueue::FileDone,
                         [&](ConversionQueue::BatchId, const ConversionProgress &progress, const QString &error) {
                             if (error.isEmpty())
                                 converted << QFileInfo(progress.source).baseName();
                         });
        const Done done = WaitFor(*queue, queue->Submit(ToDoc("in/")));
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
