#pragma once

#include "desktop/windowsearch.h"

#include <QList>
#include <QString>

// The controls inside a window as a macro sees them: children in their order
// (the z-order of a Windows window), class names and captions; a click and
// typing, each answered by the control's program before it returns.
class WindowTree
{
public:
    virtual ~WindowTree() = default;
    virtual QList<WindowHandle> Children(const WindowHandle &window) const = 0;
    virtual QString ClassName(const WindowHandle &window) const = 0;
    virtual QString Text(const WindowHandle &window) const = 0;
    virtual bool Click(const WindowHandle &control) const = 0;
    virtual bool Type(const WindowHandle &control, const QString &text) const = 0;
};

// The controls of another program's window, read from the accessibility bus.
class AccessibleWindowTree : public WindowTree
{
public:
    QList<WindowHandle> Children(const WindowHandle &window) const override;
    QString ClassName(const WindowHandle &window) const override;
    QString Text(const WindowHandle &window) const override;
    // The control's default action.
    bool Click(const WindowHandle &control) const override;
    // The text inserted at the control's caret.
    bool Type(const WindowHandle &control, const QString &text) const override;
};

// Whether a control's role is of a Windows control class: "button" stands
// for push and toggle buttons, "edit" for text, entry and password fields;
// any other class is the role itself. Without regard to case.
bool IsOfWindowClass(const QString &roleName, const QString &className);

// The n-th control of the class among the window's children; when there are
// only m < n, the (n - m)-th of the class in each child's subtree in turn.
// Null when there is none.
WindowHandle FindNthDescendant(const WindowTree &tree, const WindowHandle &window, const QString &className, int n);

// The first control of the class whose caption equals the text without
// regard to case: among the children first, then in each child's subtree.
WindowHandle FindDescendantByText(const WindowTree &tree, const WindowHandle &window, const QString &className,
                                  const QString &text);
