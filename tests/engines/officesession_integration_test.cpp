/*
 * Runs sessions, factories and the printer service against real office processes and checks which
 * processes, files and sockets they leave. The tests take the list of office children before an
 * action and compare it afterwards, so a reused, replaced or leftover office shows in the process
 * ids. Tests on OfficeSessionTest allow for an office that is already running for the fixture,
 * while the plain tests expect no office child besides their own. Tests that depend on the cache
 * point XDG_CACHE_HOME at a folder of their own before they create a factory or start the probe.
 */
#include "tests/common/scratchfolder.h"
#include "tests/engines/officefixture.h"

#include "core/convert/officesession.h"
#include "engines/bridge/officeinstallation.h"
#include "engines/bridge/unowordapplicationfactory.h"
#include "engines/documents/printservice.h"
#include "engines/formats/storedexportfilters.h"
#include "support/processes/processsockets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The one office started since the list of children "before" was taken.
pid_t NewOfficeChild(const QList<pid_t> &before)
{
    QList<pid_t> started;
    for (pid_t child : OfficeChildren()) {
        if (!before.contains(child))
            started.append(child);
    }
    EXPECT_EQ(started.size(), 1);
    // Gives -1 when nothing was started. Callers must check for a positive id before they send a
    // signal, because kill with -1 reaches every process the user may signal.
    return started.value(0, -1);
}

// A cache folder of the test's own: no filter list an earlier run kept.
class PrivateCache
{
public:
    // The folder is declared before the saved value, so its path exists here. Create this object
    // before the factory: locals are destroyed in reverse order, so the variable then stays in
    // place until the factory is gone.
    PrivateCache()
        : m_before(qgetenv("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_folder.Path()));
    }
    ~PrivateCache() { qputenv("XDG_CACHE_HOME", m_before); }
    PrivateCache(const PrivateCache &) = delete;
    PrivateCache &operator=(const PrivateCache &) = delete;

    QString Path() const { return m_folder.Path(); }

private:
    ScratchFolder m_folder;
    QByteArray m_before;
};

OfficeSessionServices RealServices()
{
    OfficeSessionServices services;
    services.installVirtualPrinter = InstallVirtualPrinter;
    services.locateGhostscript = [] { return QStringLiteral("/usr/bin/gs"); };
    return services;
}

// Returns the first error of start, open and save, or an empty string. Starting comes first on
// each call, which is what lets a conversion after a lost office run in a new one. The save's
// error is kept before Close, so the document is closed whether or not the save worked.
QString Convert(OfficeSession &session, const QString &source, const QString &target)
{
    if (const QString error = session.StartOfficeSession(); !error.isEmpty())
        return error;
    auto opened = session.Application()->Open(source, {});
    if (!opened.Ok())
        return opened.error;
    const QString error = opened.value->SaveAs(target, wdFormatDocument);
    opened.value->Close();
    return error;
}

} // namespace

class OfficeSessionTest : public OfficeTest
{
};

TEST_F(OfficeSessionTest, KilledOfficeIsReplacedByTheNextStart)
{
    UnoWordApplicationFactory factory;
    OfficeSession session(factory, RealServices());
    QString big;
    // The 300 page breaks make the conversion long enough to be interrupted.
    for (int i = 0; i < 300; ++i)
        big += "Qarvo paragraph " + QString::number(i) + "\\page ";
    const QString source = MakeDocument("big.docx", big.toUtf8(), wdFormatXMLDocument);
    const QString target = m_folder.Path() + "big.doc";
    // Taken before the session starts its office, so that the fixture's own office is never
    // mistaken for the session's and killed.
    const QList<pid_t> fixtureOffice = OfficeChildren();
    ASSERT_EQ(Convert(session, source, target), QString());
    const pid_t sessionOffice = NewOfficeChild(fixtureOffice);
    ASSERT_GT(sessionOffice, 0);

    // Kill the session's office while it converts.
    std::atomic<bool> converting = false;
    std::thread killer([&] {
        while (!converting)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        kill(sessionOffice, SIGKILL);
    });
    converting = true;
    QString error;
    // One conversion may be over before the 50 ms have passed, so up to 50 are run in a row until
    // one of them reports the lost office.
    for (int attempt = 0; attempt < 50 && error.isEmpty(); ++attempt)
        error = Convert(session, source, target);
    // Joined before the checks: destroying a std::thread that is still joinable ends the whole
    // test program.
    killer.join();
    EXPECT_TRUE(error.contains("ended")) << error.toStdString();

    EXPECT_EQ(Convert(session, source, target), QString());
    EXPECT_EQ(FileType(target).left(26), "Composite Document File V2");
    // Measured against the same early list, so finding exactly one new child also shows that the
    // killed office is no longer among the children.
    const pid_t replacement = NewOfficeChild(fixtureOffice);
    EXPECT_NE(replacement, sessionOffice);
    session.EndOfficeSession();
    EXPECT_EQ(OfficeChildren(), fixtureOffice);
}

TEST_F(OfficeSessionTest, HungOfficeFailsWithinTheBoundAndIsReplaced)
{
    UnoWordApplicationFactory factory(std::chrono::seconds(3));
    OfficeSession session(factory, RealServices());
    const QString source = MakeDocument("plain.rtf", "Qarvo", wdFormatRTF);
    const QString target = m_folder.Path() + "plain.doc";
    const QList<pid_t> fixtureOffice = OfficeChildren();
    // A first conversion that works makes sure the office is up, so the later failure comes from
    // the stop signal and not from a slow start.
    ASSERT_EQ(Convert(session, source, target), QString());
    const pid_t hung = NewOfficeChild(fixtureOffice);
    ASSERT_GT(hung, 0);

    // A stopped process still exists and keeps its connections open, so nothing but the time bound
    // can tell that it hangs.
    kill(hung, SIGSTOP);
    // Uses the application directly, because Convert would go through StartOfficeSession first and
    // the open itself would not be what meets the hung office.
    auto opened = session.Application()->Open(source, {});
    EXPECT_FALSE(opened.Ok());
    EXPECT_EQ(opened.error, "The office did not answer within 3 seconds and was ended");
    EXPECT_FALSE(session.Application()->IsAlive());

    EXPECT_EQ(Convert(session, source, target), QString());
    const pid_t replacement = NewOfficeChild(fixtureOffice);
    EXPECT_NE(replacement, hung);
    // A stopped process leaves most signals pending until it is continued, but SIGKILL ends it at
    // once.
    EXPECT_FALSE(OfficeChildren().contains(hung));
}

TEST_F(OfficeSessionTest, AnEndedOfficeLeavesNoSocketFiles)
{
    UnoWordApplicationFactory factory;
    OfficeSession session(factory, RealServices());
    const QList<pid_t> fixtureOffice = OfficeChildren();
    ASSERT_EQ(session.StartOfficeSession(), QString());
    const pid_t office = NewOfficeChild(fixtureOffice);
    ASSERT_GT(office, 0);
    // Its pipe for this side, and the one it keeps for other starts on its profile.
    const QStringList sockets = BoundSocketFiles(office);
    ASSERT_GE(sockets.size(), 2) << sockets.join(", ").toStdString();
    // The files must be there while the office runs, or their absence after the end would prove
    // nothing.
    for (const QString &file : sockets)
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();

    session.EndOfficeSession();
    for (const QString &file : sockets)
        EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
}

TEST(OfficeCapabilities, TheFormatListOfficeServesTheSession)
{
    const PrivateCache cache;
    UnoWordApplicationFactory factory;
    const auto capabilities = factory.Capabilities();
    ASSERT_TRUE(capabilities.Ok()) << capabilities.error.toStdString();
    EXPECT_TRUE(capabilities.value.version.startsWith("16.0 (LibreOffice "));
    EXPECT_FALSE(capabilities.value.fileConverters.isEmpty());
    // The empty cache holds no list, so the factory had to start an office for it. This plain test
    // has no fixture office, which makes that one the single child.
    const QList<pid_t> afterList = OfficeChildren();
    ASSERT_EQ(afterList.size(), 1);

    OfficeSession session(factory, RealServices());
    ASSERT_EQ(session.StartOfficeSession(), QString());
    // The same process id shows that the session took over the office that gave the list instead
    // of starting another.
    EXPECT_EQ(OfficeChildren(), afterList);
    EXPECT_EQ(factory.Capabilities().value.fileConverters.size(), capabilities.value.fileConverters.size());
    EXPECT_EQ(OfficeChildren(), afterList);
    session.EndOfficeSession();
    EXPECT_TRUE(OfficeChildren().isEmpty());

    // Ended with the factory when no session takes it.
    {
        UnoWordApplicationFactory unused;
        auto application = unused.Create();
        // The block ends before the last check, so both the application and then its factory are
        // destroyed by the time the children are listed.
        ASSERT_TRUE(application.Ok());
        application.value->Quit();
    }
    EXPECT_TRUE(OfficeChildren().isEmpty());
}

TEST(OfficeProcess, TheOfficeDiesWithAKilledConverter)
{
    QProcess holder;
    holder.start(QStringLiteral(QARVO_OFFICE_PROBE), {"hold"});
    // The probe writes its line once it holds an office, and that office is a child of the probe,
    // not of this test.
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    ASSERT_EQ(holder.readLine().trimmed(), "ready");
    const QList<pid_t> offices = OfficeChildren(holder.processId());
    ASSERT_EQ(offices.size(), 1);
    // QProcess::kill sends SIGKILL, so the holder gets no chance to end its office itself.
    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    // Bounded wait for the kernel to take the orphan down.
    for (int wait = 0; wait < 100 && QFile::exists(QStringLiteral("/proc/%1").arg(offices.first())); ++wait)
        QThread::msleep(100);
    EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(offices.first())));
}

// A list kept by an earlier run serves the format list without an office.
TEST(OfficeCapabilities, AKeptFilterListNeedsNoOffice)
{
    const PrivateCache cache;
    StoreWriterExportFilters({{"writer8", "ODF Text Document", "odt"}, {"MS Word 97", "Word 97-2003", "doc"}});
    UnoWordApplicationFactory factory;
    const auto capabilities = factory.Capabilities();
    ASSERT_TRUE(capabilities.Ok()) << capabilities.error.toStdString();
    // The name is the one stored above, and with no office running it can't have come from
    // anywhere else.
    EXPECT_TRUE(std::any_of(capabilities.value.fileConverters.begin(), capabilities.value.fileConverters.end(),
                            [](const WordFileConverter &converter) {
                                return converter.saveFormat == 100 && converter.formatName == "ODF Text Document";
                            }));
    EXPECT_TRUE(OfficeChildren().isEmpty());
}

// The first run asks the office and keeps the list; the second reads it.
TEST(OfficeCapabilities, FileConvertersKeepTheirNumbersBetweenRuns)
{
    const PrivateCache cache;
    // Each run is a process of its own that inherits the private cache folder, so what the second
    // run knows of the first has to come from the files there.
    auto probe = [] {
        QProcess process;
        process.start(QStringLiteral(QARVO_OFFICE_PROBE), {});
        EXPECT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString first = probe();
    EXPECT_EQ(QDir(cache.Path() + "qarvo-converter").entryList({"writer-export-filters-*"}, QDir::Files).size(), 1);
    const QString second = probe();
    EXPECT_EQ(first, second);
    const QStringList lines = first.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 3);
    // The version read from the installation's files is the one the office reports.
    QProcess office;
    office.start(InstalledOffice().programDir + "/soffice", {"--version"});
    ASSERT_TRUE(office.waitForFinished(60000));
    const QString officeVersion = QString::fromUtf8(office.readAllStandardOutput()).section(' ', 1, 1);
    EXPECT_EQ(lines.first(), "16.0 (LibreOffice " + officeVersion + ")");
    EXPECT_TRUE(lines.contains("100\tODF Text Document\todt"));
    EXPECT_TRUE(lines.contains("103\tPDF (direct export)\tpdf"));
    EXPECT_TRUE(lines.contains("104\tEPUB Document\tepub"));
}

TEST(PrintService, QarvoPrinterPrintsThroughTheOffice)
{
    EXPECT_TRUE(PrinterExists(kVirtualPrinterName));
    EXPECT_FALSE(PrinterExists("Other Printer"));
    EXPECT_EQ(InstallVirtualPrinter(kVirtualPrinterName, QARVO_PROGRAM_DIR), QString());
    EXPECT_EQ(InstallVirtualPrinter("Other Printer", QARVO_PROGRAM_DIR), "Can't install Printer Other Printer");
    EXPECT_EQ(PrinterJobCount(kVirtualPrinterName), 0);
    // An unknown printer gives -1, which keeps it apart from a known printer with no jobs, which
    // gives 0.
    EXPECT_EQ(PrinterJobCount("Other Printer"), -1);
}

// An office on a new profile ends once and is started again; every later
// office starts once, from the template that first start left. A second
// restart would replace the template folder.
TEST_F(OfficeSessionTest, LaterOfficesStartOnceFromTheFirstStartsTemplate)
{
    const QByteArray cache = QFile::encodeName(m_folder.Path() + "cache");
    qputenv("XDG_CACHE_HOME", cache);
    // A destructor resets the variable even when a fatal assertion leaves the test early.
    struct RestoreCache
    {
        ~RestoreCache() { qunsetenv("XDG_CACHE_HOME"); }
    } restore;
    // The inode number tells a folder from a new one made under the same name, which a listing
    // can't show. A path that can't be read gives 0.
    const auto FolderIdentity = [](const QString &path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    UnoWordApplicationFactory factory;
    auto first = factory.Create();
    ASSERT_TRUE(first.Ok()) << first.error.toStdString();
    first.value->Quit();
    const QString templates = m_folder.Path() + "cache/qarvo-converter/";
    const QStringList made = QDir(templates).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1) << made.join(' ').toStdString();
    const ino_t madeIdentity = FolderIdentity(templates + made.first());

    for (int later = 0; later < 2; ++later) {
        auto office = factory.Create();
        ASSERT_TRUE(office.Ok()) << office.error.toStdString();
        EXPECT_TRUE(office.value->Version().Ok());
        office.value->Quit();
    }
    EXPECT_EQ(QDir(templates).entryList(QDir::Dirs | QDir::NoDotAndDotDot), made);
    EXPECT_EQ(FolderIdentity(templates + made.first()), madeIdentity);
}
