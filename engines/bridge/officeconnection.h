#pragma once

#include "core/interfaces/wordapplication.h"
#include "core/metrics/conversionmetrics.h"
#include "engines/bridge/officeprofile.h"
#include "engines/bridge/officewatchdog.h"
#include "engines/bridge/unohelpers.h"
#include "engines/documents/activedocuments.h"
#include "support/processes/childprocess.h"

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class OfficeRoster;
class OfficeScripts;
class UnoOfficePulse;

// A private office process and the bridge to it. Every call into the office
// goes through Call(), which bounds it, catches what the bridge throws and
// words it; after a timeout or a death the connection stays dead.
class OfficeConnection
{
public:
    // A call under which the office's resident memory passes limitMegabytes
    // (0: no bound) ends the office, as one past callBound does.
    static WordResult<std::shared_ptr<OfficeConnection>> Start(std::chrono::seconds callBound,
                                                               int limitMegabytes = 0);
    OfficeConnection(const OfficeConnection &) = delete;
    OfficeConnection &operator=(const OfficeConnection &) = delete;
    ~OfficeConnection();

    // Runs body (returning an error text) under the call bound; empty on success.
    template <typename Body>
    QString Call(Body &&body);

    // Whether the office answers a call.
    bool IsAlive();
    // Whether the office process still runs and the bridge was not ended; asks nothing.
    bool IsRunning() { return m_running && !m_process.HasEnded(); }
    // Resident memory of the office process; -1 when it is not running.
    qint64 ResidentBytes() { return m_running ? m_process.ResidentBytes() : -1; }
    // From now on the memory bound ends the office: its start and the
    // format list it gives are no file's doing.
    void ApplyMemoryLimit() { m_limitApplies = true; }
    qint64 ProcessId() const { return m_running ? qint64(m_process.Pid()) : -1; }
    // From now on the roster counts this office among the running ones until
    // it ends, and learns why it ended when that was no request.
    void JoinRoster(OfficeRoster &roster);
    // Asks the office to end, then kills it when it does not; removes the profile.
    void Shutdown();

    std::chrono::seconds Bound() const { return m_bound; }
    const css::uno::Reference<css::uno::XComponentContext> &Context() const { return m_context; }
    const css::uno::Reference<css::frame::XDesktop2> &Desktop() const { return m_desktop; }
    ActiveDocuments &Documents() { return m_documents; }
    OfficeScripts &Scripts() { return *m_scripts; }
    // Creates an office service in the office process.
    css::uno::Reference<css::uno::XInterface> CreateService(const char *name);

private:
    OfficeConnection(std::chrono::seconds callBound, int limitMegabytes);
    QString Launch();
    QString Connect();
    // Where the office listens for this side: it tells when the office is ready.
    QString AcceptSocketFile() const;
    QString DiedOrTimedOut(bool timedOut);
    void LeaveRoster(std::optional<OfficeRestartCause> cause);
    void Release();

    std::chrono::seconds m_bound;
    int m_limitMegabytes;
    std::atomic<bool> m_limitApplies = false;
    std::unique_ptr<OfficeProfile> m_profile;
    ChildProcess m_process;
    OfficeWatchdog m_watchdog;
    QString m_pipeName;
    // Left behind by the office unless removed: every start would leave one in /tmp.
    QStringList m_socketFiles;
    bool m_running = false;
    QString m_endReason;
    ActiveDocuments m_documents;
    std::unique_ptr<OfficeScripts> m_scripts;
    OfficeRoster *m_roster = nullptr;
    std::shared_ptr<UnoOfficePulse> m_pulse;
    css::uno::Reference<css::uno::XComponentContext> m_context;
    css::uno::Reference<css::frame::XDesktop2> m_desktop;
};

template <typename Body>
QString OfficeConnection::Call(Body &&body)
{
    if (!m_running)
        return m_endReason;
    BoundedCall bounded(m_watchdog, m_bound);
    QString error;
    bool disposed = false;
    try {
        error = body();
    } catch (const css::lang::DisposedException &) {
        disposed = true;
    } catch (const css::uno::Exception &) {
        error = DescribeCaughtException();
    }
    const bool timedOut = bounded.Finish();
    if (timedOut || disposed || (!error.isEmpty() && m_process.HasEnded()))
        return DiedOrTimedOut(timedOut);
    return error;
}
