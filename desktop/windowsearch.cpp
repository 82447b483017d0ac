/*
 * Finds a window of another program by walking from applications to their top-level windows on the
 * accessibility bus. FindTopLevelWindow drops unwanted processes first, then collects each
 * remaining application's windows, works out an owner for each and lets MatchesWindowCriteria
 * decide. Nothing is cached, so a repeated search sees windows that have opened since.
 */
#include "desktop/windowsearch.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Titles and classes are read as Windows reads them, into a bounded buffer.
constexpr qsizetype kTextLimit = 253;

const QStringList kTopLevelRoles = {QStringLiteral("frame"), QStringLiteral("dialog"), QStringLiteral("window"),
                                    QStringLiteral("alert")};

bool Contains(const QString &text, const QString &criterion)
{
    return text.toLower().contains(criterion.toLower());
}

// A non-empty criterion matches its first text, or else its second.
bool Matches(const QString &criterion, const QString &text, const QString &otherText = {})
{
    // A non-empty criterion is never contained in an empty text, so a fact that could not be read
    // fails its criterion.
    return criterion.isEmpty() || Contains(text, criterion) || Contains(otherText, criterion);
}

QString ExeNameOfProcess(qint64 processId)
{
    if (processId <= 0)
        return {};
    // The link target is empty when the process is gone or its link may not be read, and the name
    // is then empty too.
    const QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(processId)).symLinkTarget();
    return QFileInfo(target).fileName();
}

struct TopLevelWindow
{
    WindowHandle handle;
    QString title;
    QString className;
};

QList<TopLevelWindow> TopLevelWindowsOf(const AccessibleObject &application)
{
    QList<TopLevelWindow> windows;
    for (const AccessibleObject &child : AccessibilityBus::Children(application)) {
        const QString role = AccessibilityBus::RoleName(child);
        // Compared exactly as the bus gives it, with case; anything else directly under the
        // application is passed over.
        if (kTopLevelRoles.contains(role))
            windows.append({child, AccessibilityBus::Name(child).left(kTextLimit), role.left(kTextLimit)});
    }
    return windows;
}

// The result points into the given list, which must outlive it unchanged. Null when the
// application has no frame.
const TopLevelWindow *MainFrame(const QList<TopLevelWindow> &windows)
{
    for (const TopLevelWindow &window : windows) {
        if (window.className == QLatin1String("frame"))
            return &window;
    }
    return nullptr;
}

} // namespace

bool MatchesWindowCriteria(const WindowFacts &facts, const WindowCriteria &criteria)
{
    // All four must hold. Owner and own texts may match by title or class, process names only by
    // the executable's name.
    return Matches(criteria.ownerText, facts.ownerTitle, facts.ownerClass)
        && Matches(criteria.ownerProcess, facts.ownerProcess) && Matches(criteria.ownText, facts.title, facts.className)
        && Matches(criteria.ownProcess, facts.processName);
}

WindowHandle FindTopLevelWindow(const WindowCriteria &criteria)
{
    const qint64 ownProcessId = QCoreApplication::applicationPid();
    for (const AccessibleObject &application : AccessibilityBus::Applications()) {
        const qint64 processId = AccessibilityBus::ProcessId(application);
        // Checked before the window list is read, so a skipped application is not asked for its
        // windows.
        if (processId == ownProcessId || (!criteria.processIds.isEmpty() && !criteria.processIds.contains(processId)))
            continue;
        const QString processName = ExeNameOfProcess(processId);
        const QList<TopLevelWindow> windows = TopLevelWindowsOf(application);
        const TopLevelWindow *mainFrame = MainFrame(windows);
        for (const TopLevelWindow &window : windows) {
            WindowFacts facts{window.title, window.className, processName, {}, {}, {}};
            // Compared by address, so the first frame does not become its own owner. With frames A
            // and B and dialog C, A has no owner while B and C get A. A window left without an
            // owner fails every non-empty owner criterion.
            if (mainFrame && mainFrame != &window) {
                facts.ownerTitle = mainFrame->title;
                facts.ownerClass = mainFrame->className;
                // The owner comes from the same application, so its process name is the window's
                // own.
                facts.ownerProcess = processName;
            }
            if (MatchesWindowCriteria(facts, criteria))
                return window.handle;
        }
    }
    return {};
}

QString ProcessExeName(const WindowHandle &window)
{
    return window.IsNull() ? QString() : ExeNameOfProcess(AccessibilityBus::ProcessId(window));
}
