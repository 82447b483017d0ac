#include "tests/engines/officefixture.h"

#include "core/interfaces/officebackend.h"
#include "engines/bridge/unowordapplicationfactory.h"
#include "engines/documents/printservice.h"
#include "postscript/ghostscript/ghostscriptrenderer.h"

#include <csignal>

namespace {

constexpr int kBoundSeconds = 3;

OfficeSessionServices Services(OfficeRecycling recycling)
{
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    services.locateGhostscript = [] { return QStringLiteral("/usr/bin/gs"); };
    services.recycling = recycling;
    return services;
}

DispatcherSettings Settings()
{
    DispatcherSettings settings;
    settings.helperDir = QStringLiteral(QARVO_PROGRAM_DIR "/");
    settings.waitBound = std::chrono::seconds(kBoundSeconds);
    return settings;
}

// Sends a signal to the office as the open call of a file begins, once: the
// session's life check before the file has passed by then.
class SignalAtOpen : public DialogWatchdog
{
public:
    explicit SignalAtOpen(int &signalToSend)
        : m_signal(signalToSend)
    {
    }
    void Start(const DialogWatch &) override
    {
        if (m_signal == 0)
            return;
        for (const pid_t office : OfficeChildren())
            ::kill(office, m_signal);
        m_signal = 0;
    }
    void Stop() override {}

private:
    int &m_signal;
};

class OfficeRecyclingTest : public testing::Test
{
protected:
    OfficeRecyclingTest()
        : factory(std::chrono::seconds(kBoundSeconds))
    {
    }
    ~OfficeRecyclingTest() override
    {
        backend.reset();
        // Every office the backend started, recycled ones included, has ended.
        EXPECT_TRUE(OfficeChildren().isEmpty());
    }

    void MakeBackend(OfficeRecycling recycling)
    {
        backend = std::make_unique<OfficeBackend>(factory, Services(recycling), renderer, Settings(),
                                                  [this] { return std::make_unique<SignalAtOpen>(signalAtOpen); });
    }

    // Converts a small RTF file into a Word document: the error text.
    QString ConvertOne(const QString &name)
    {
        const QString source = folder.Write(name + ".rtf", Rtf("Qarvo " + name.toUtf8()));
        const QString target = folder.Path() + "out/" + name + ".doc";
        const QString error = backend->ConvertDocument(source, target, wdFormatDocument, ConversionOptions{});
        if (error.isEmpty())
            EXPECT_EQ(FileType(target).left(26), "Composite Document File V2") << name.toStdString();
        return error;
    }

    // The office that converted each of count files, one after another.
    QList<pid_t> OfficePerFile(int count)
    {
        QList<pid_t> offices;
        for (int file = 1; file <= count; ++file) {
            EXPECT_EQ(ConvertOne("file" + QString::number(file)), QString());
            const QList<pid_t> running = OfficeChildren();
            EXPECT_EQ(running.size(), 1) << "after file " << file;
            offices << running.value(0, -1);
        }
        return offices;
    }

    ScratchFolder folder;
    UnoWordApplicationFactory factory;
    GhostscriptRenderer renderer;
    int signalAtOpen = 0;
    std::unique_ptr<OfficeBackend> backend;
};

} // namespace

TEST_F(OfficeRecyclingTest, AnOfficeIsReplacedAfterTheSetNumberOfDocuments)
{
    MakeBackend({2, 0});
    const QList<pid_t> offices = OfficePerFile(5);
    ASSERT_EQ(offices.size(), 5);
    EXPECT_EQ(offices[0], offices[1]);
    EXPECT_NE(offices[1], offices[2]);
    EXPECT_EQ(offices[2], offices[3]);
    EXPECT_NE(offices[3], offices[4]);
}

TEST_F(OfficeRecyclingTest, AnOfficePastTheMemoryBoundIsReplacedBeforeTheNextFile)
{
    // Any running office holds more than one megabyte.
    MakeBackend({0, 1});
    const QList<pid_t> offices = OfficePerFile(3);
    ASSERT_EQ(offices.size(), 3);
    EXPECT_NE(offices[0], offices[1]);
    EXPECT_NE(offices[1], offices[2]);
    EXPECT_NE(offices[0], offices[2]);
}

// An office that died or hangs, whether idle before the file or under it, is
// replaced and the file is converted in the new one.
TEST_F(OfficeRecyclingTest, AFileIsNotFailedByAnOfficeThatDiedOrHung)
{
    MakeBackend({0, 0});
    struct Case
    {
        const char *name;
        int signalBeforeFile;
        int signalAtOpen;
    };
    for (const Case &c : {Case{"stopped-idle", SIGSTOP, 0}, Case{"killed-idle", SIGKILL, 0},
                          Case{"stopped-at-open", 0, SIGSTOP}, Case{"killed-at-open", 0, SIGKILL}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ConvertOne(QString(c.name) + "-before"), QString());
        const QList<pid_t> before = OfficeChildren();
        ASSERT_EQ(before.size(), 1);
        if (c.signalBeforeFile != 0)
            ::kill(before.first(), c.signalBeforeFile);
        signalAtOpen = c.signalAtOpen;
        EXPECT_EQ(ConvertOne(c.name), QString());
        if (c.signalAtOpen != 0)
            EXPECT_EQ(signalAtOpen, 0) << "the open call was not reached";
        const QList<pid_t> after = OfficeChildren();
        EXPECT_EQ(after.size(), 1);
        EXPECT_FALSE(after.contains(before.first()));
    }
}
