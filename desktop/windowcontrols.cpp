/*
 * Gives the macro player its view of another program's controls. The AccessibleWindowTree methods
 * hand each request straight to the accessibility bus and hold no state. The two searches work on
 * any WindowTree instead, and both test all direct children before they descend into the first
 * one, so a shallow control wins over a deeper one that comes earlier. Both leave the class
 * comparison to IsOfWindowClass.
 */
#include "desktop/windowcontrols.h"

namespace {

// Class names and captions are compared as Windows reads them, into 100-character buffers.
constexpr qsizetype kCompareLimit = 99;

// Entries must be lower case, because the role is lowered before it is looked up here.
const QStringList kButtonRoles = {QStringLiteral("push button"), QStringLiteral("toggle button")};
const QStringList kEditRoles = {QStringLiteral("text"), QStringLiteral("entry"), QStringLiteral("password text")};

} // namespace

QList<WindowHandle> AccessibleWindowTree::Children(const WindowHandle &window) const
{
    return AccessibilityBus::Children(window);
}

QString AccessibleWindowTree::ClassName(const WindowHandle &window) const
{
    return AccessibilityBus::RoleName(window);
}

QString AccessibleWindowTree::Text(const WindowHandle &window) const
{
    return AccessibilityBus::Name(window);
}

bool AccessibleWindowTree::Click(const WindowHandle &control) const
{
    return AccessibilityBus::DoDefaultAction(control);
}

bool AccessibleWindowTree::Type(const WindowHandle &control, const QString &text) const
{
    return AccessibilityBus::InsertText(control, text);
}

bool IsOfWindowClass(const QString &roleName, const QString &className)
{
    const QString role = roleName.left(kCompareLimit).toLower();
    if (className.compare(QLatin1String("button"), Qt::CaseInsensitive) == 0)
        return kButtonRoles.contains(role);
    if (className.compare(QLatin1String("edit"), Qt::CaseInsensitive) == 0)
        return kEditRoles.contains(role);
    // Only the role was cut to the limit, so a class name longer than 99 characters matches
    // nothing.
    return role == className.toLower();
}

WindowHandle FindNthDescendant(const WindowTree &tree, const WindowHandle &window, const QString &className, int n)
{
    if (n < 1)
        return {};
    const QList<WindowHandle> children = tree.Children(window);
    int matches = 0;
    for (const WindowHandle &child : children) {
        if (IsOfWindowClass(tree.ClassName(child), className) && ++matches == n)
            return child;
    }
    // Fewer than n direct matches were found, so n - matches is at least 1. Matches inside one
    // subtree are not carried over to the next: with n = 3 and one direct match, each child is
    // asked for its 2nd, even after an earlier child that held just one.
    for (const WindowHandle &child : children) {
        const WindowHandle found = FindNthDescendant(tree, child, className, n - matches);
        if (!found.IsNull())
            return found;
    }
    return {};
}

WindowHandle FindDescendantByText(const WindowTree &tree, const WindowHandle &window, const QString &className,
                                  const QString &text)
{
    const QList<WindowHandle> children = tree.Children(window);
    for (const WindowHandle &child : children) {
        // The caption is cut but the text is not, so a text of more than 99 characters finds
        // nothing. An empty text finds the first control of the class without a caption.
        if (IsOfWindowClass(tree.ClassName(child), className)
            && tree.Text(child).left(kCompareLimit).compare(text, Qt::CaseInsensitive) == 0)
            return child;
    }
    for (const WindowHandle &child : children) {
        const WindowHandle found = FindDescendantByText(tree, child, className, text);
        if (!found.IsNull())
            return found;
    }
    return {};
}
