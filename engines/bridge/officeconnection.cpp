#include "engines/bridge/officeconnection.h"

#include "core/metrics/officeroster.h"
#include "engines/bridge/officeinstallation.h"
#include "engines/bridge/officepulse.h"
#include "engines/macros/officescripts.h"
#include "support/files/filelib.h"
#include "support/files/programtempfolder.h"
#include "support/processes/processsockets.h"
#include "support/translation/translation.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <csignal>
#include <mutex>
#include <unistd.h>

using namespace css;

namespace {

constexpr int kConnectPollMilliseconds = 20;
// A try to connect before the office listens costs a failed connection and an
// exception, so the office's socket is waited for; in case the office puts it
// elsewhere, a try is made every so many polls all the same.
constexpr int kPollsPerBlindTry = 25;
constexpr int kStartBoundMilliseconds = 60000;
constexpr int kMaxRestarts = 2;
constexpr auto kTerminateBound = std::chrono::seconds(10);
constexpr int kEndWaitMilliseconds = 5000;

// The client side of the bridge: the URE of the installed office, set up once
// per process. It must learn the office's fundamentalrc before it is created,
// or the first office call crashes. Never destroyed: the URE cannot be torn
// down safely at process exit.
struct LocalUno
{
    uno::Reference<uno::XComponentContext> context;
    QString error;
};

const LocalUno &LocalContext()
{
    static const LocalUno *local = [] {
        auto *result = new LocalUno;
        // A write into the pipe of an office that just died must fail with
        // an error, not end this process.
        struct sigaction current = {};
        if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            signal(SIGPIPE, SIG_IGN);
        try {
            rtl::Bootstrap::setIniFilename(ToFileUrl(InstalledOffice().programDir + "/fundamentalrc"));
            // This side only connects: the core services are enough, and
            // reading the office's whole service list would double the start.
            rtl::Bootstrap::set("URE_MORE_SERVICES", "");
            result->context = cppu::defaultBootstrap_InitialComponentContext();
        } catch (const uno::Exception &) {
            result->error = Tr("Can't set up the office bridge: %1").arg(DescribeCaughtException());
        }
        return result;
    }();
    return *local;
}

// The office names the socket of a pipe OSL_PIPE_<user>_<pipe name>.
QString PipeSocketPrefix()
{
    return QStringLiteral("OSL_PIPE_%1_").arg(getuid());
}

// The sockets of the office's pipes.
QStringList OfficeSocketFiles(pid_t office)
{
    QStringList files;
    for (const QString &file : BoundSocketFiles(office))
        if (QFileInfo(file).fileName().startsWith(PipeSocketPrefix()))
            files << file;
    return files;
}

QString UniquePipeName()
{
    static std::atomic<int> counter = 0;
    return QStringLiteral("qarvo-%1-%2-%3")
        .arg(QCoreApplication::applicationPid())
        .arg(++counter)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
}

} // namespace

OfficeConnection::OfficeConnection(std::chrono::seconds callBound, int limitMegabytes)
    : m_bound(callBound)
    , m_limitMegabytes(limitMegabytes)
    , m_watchdog([this] { m_process.KillGroup(); },
                 limitMegabytes > 0 ? std::function<bool()>([this] {
                     constexpr qint64 kMegabyte = 1024 * 1024;
                     return m_limitApplies && m_process.ResidentBytes() > m_limitMegabytes * kMegabyte;
                 })
                                    : std::function<bool()>())
    , m_pipeName(UniquePipeName())
    , m_scripts(std::make_unique<OfficeScripts>())
{
}

OfficeConnection::~OfficeConnection()
{
    Shutdown();
}

WordResult<std::shared_ptr<OfficeConnection>> OfficeConnection::Start(std::chrono::seconds callBound,
                                                                      int limitMegabytes)
{
    std::shared_ptr<OfficeConnection> connection(new OfficeConnection(callBound, limitMegabytes));
    QString error = connection->Launch();
    if (error.isEmpty())
        error = connection->Connect();
    if (!error.isEmpty()) {
        connection->Shutdown();
        return WordResult<std::shared_ptr<OfficeConnection>>::Failure(error);
    }
    return {connection, {}};
}

QString OfficeConnection::Launch()
{
    const OfficeInstallation &office = InstalledOffice();
    if (!office.Exists())
        return Tr("LibreOffice is not installed: %1 is missing").arg(office.OfficeBinary());
    if (!LocalContext().error.isEmpty())
        return LocalContext().error;
    if (!m_profile) {
        m_profile = InstalledOfficeProfile();
        if (!m_profile->Error().isEmpty())
            return m_profile->Error();
    }
    // The office makes its accept socket outside this program's temporary
    // folder: remembered, it goes at the next start when this run is killed.
    RememberOutsidePath(AcceptSocketFile());
    const QStringList arguments = PrivateOfficeArguments(*m_profile)
                                  << "--accept=pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext";
    // Its output goes into its profile's log; it dies with this process.
    ChildProcess::Options options{office.OfficeBinary(), arguments, ChildProcess::Streams::LogFile};
    options.logFile = m_profile->Path() + "/office.log";
    options.tempFolder = m_profile->TempPath();
    const Result<pid_t> started = m_process.Start(options);
    return started.Ok() ? QString() : Tr("Can't start %1: %2").arg(office.OfficeBinary(), started.error);
}

QString OfficeConnection::AcceptSocketFile() const
{
    return QStringLiteral("/tmp/") + PipeSocketPrefix() + m_pipeName;
}

QString OfficeConnection::Connect()
{
    const OUString url = ToOUString("uno:pipe,name=" + m_pipeName + ";urp;StarOffice.ComponentContext");
    int restarts = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        const auto resolver = bridge::UnoUrlResolver::create(LocalContext().context);
        for (int poll = 1; !m_context.is(); ++poll) {
            if (QFileInfo::exists(AcceptSocketFile()) || poll % kPollsPerBlindTry == 0) {
                try {
                    m_context.set(resolver->resolve(url), uno::UNO_QUERY_THROW);
                    continue;
                } catch (const connection::NoConnectException &) {
                }
            }
            if (m_process.HasEnded()) {
                const int code = m_process.ExitCode();
                if (code != kOfficeRestartExitCode || ++restarts > kMaxRestarts) {
                    m_profile->DropTemplate();
                    return Tr("The office ended while starting (exit code %1)").arg(code);
                }
                m_profile->KeepAsTemplate();
                const QString error = Launch();
                if (!error.isEmpty())
                    return error;
            }
            if (timer.elapsed() > kStartBoundMilliseconds) {
                m_profile->DropTemplate();
                return Tr("The office did not start within %1 seconds").arg(kStartBoundMilliseconds / 1000);
            }
            QThread::msleep(kConnectPollMilliseconds);
        }
        m_running = true;
        m_endReason = Tr("the office process has ended");
        m_socketFiles = OfficeSocketFiles(m_process.Pid());
        // Removed at the next start when this run is killed.
        for (const QString &file : std::as_const(m_socketFiles))
            RememberOutsidePath(file);
        return Call([this] {
            m_desktop = frame::Desktop::create(m_context);
            return QString();
        });
    } catch (const uno::Exception &) {
        return Tr("Can't connect to the office: %1").arg(DescribeCaughtException());
    }
}

QString OfficeConnection::DiedOrTimedOut(bool timedOut)
{
    m_process.KillGroup();
    if (m_running) {
        m_running = false;
        if (m_watchdog.EndedOverLimit()) {
            m_endReason = Tr("The office used more than %1 MB of memory and was ended").arg(m_limitMegabytes);
            LeaveRoster(OfficeRestartCause::Recycled);
        } else if (timedOut) {
            m_endReason = Tr("The office did not answer within %1 seconds and was ended").arg(m_bound.count());
            LeaveRoster(OfficeRestartCause::Hung);
        } else {
            m_endReason = Tr("The office process has ended unexpectedly");
            LeaveRoster(OfficeRestartCause::Died);
        }
    }
    return m_endReason;
}

void OfficeConnection::JoinRoster(OfficeRoster &roster)
{
    if (!m_running || m_roster)
        return;
    m_roster = &roster;
    m_pulse = std::make_shared<UnoOfficePulse>(m_context, qint64(m_process.Pid()));
    m_roster->Started(m_pulse);
}

void OfficeConnection::LeaveRoster(std::optional<OfficeRestartCause> cause)
{
    if (!m_roster || !m_pulse)
        return;
    m_roster->Ended(m_pulse.get());
    if (cause)
        m_roster->Restarted(*cause);
    m_pulse.reset();
}

bool OfficeConnection::IsAlive()
{
    return IsRunning() && Call([this] {
        return m_desktop->getFrames().is() ? QString() : Tr("the office has no frames");
    }).isEmpty();
}

uno::Reference<uno::XInterface> OfficeConnection::CreateService(const char *name)
{
    return m_context->getServiceManager()->createInstanceWithContext(OUString::createFromAscii(name),
                                                                      m_context);
}

void OfficeConnection::Release()
{
    // Releasing references of a dead bridge is harmless; of a live one, cheap.
    m_scripts->Release();
    m_desktop.clear();
    m_context.clear();
}

void OfficeConnection::Shutdown()
{
    // An office that ended between two files, with nobody in a call to see it.
    LeaveRoster(m_running && m_process.HasEnded() ? std::optional(OfficeRestartCause::Died) : std::nullopt);
    if (m_running && !m_process.HasEnded()) {
        const auto bound = m_bound;
        m_bound = std::min(m_bound, kTerminateBound);
        Call([this] {
            m_scripts->ClosePending();
            m_desktop->terminate();
            return QString();
        });
        m_bound = bound;
    }
    m_running = false;
    Release();
    if (m_process.Wait(QDeadlineTimer(kEndWaitMilliseconds)) != ChildProcess::WaitEnd::Ended)
        m_process.Kill();
    // A killed office leaves its pipes' sockets behind, and even one that ends
    // on request leaves the one it keeps for other starts on its profile.
    RemoveFileIfPresent(AcceptSocketFile());
    ForgetOutsidePath(AcceptSocketFile());
    for (const QString &file : std::as_const(m_socketFiles)) {
        RemoveFileIfPresent(file);
        ForgetOutsidePath(file);
    }
    m_profile.reset();
}
