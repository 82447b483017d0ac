#pragma once

#include "desktop/accessibilitybus.h"

#include <QList>
#include <QString>

// A window or control of another program: an object of the accessibility
// tree. The null handle is "no window".
using WindowHandle = AccessibleObject;

// Texts a top-level window and its owner must contain; an empty text is not tested.
struct WindowCriteria
{
    QString ownProcess;
    QString ownText;
    QString ownerProcess;
    QString ownerText;
    // Only windows of these processes; any process when empty.
    QList<qint64> processIds;
};

// What the search reads of one top-level window. The class is the window's
// role ("frame", "dialog", ...); a window without an owner has empty owner texts.
struct WindowFacts
{
    QString title;
    QString className;
    QString processName;
    QString ownerTitle;
    QString ownerClass;
    QString ownerProcess;
};

// Every non-empty criterion is contained in its text (a title or else a
// class), without regard to case.
bool MatchesWindowCriteria(const WindowFacts &facts, const WindowCriteria &criteria);

// The first top-level window of another program, in the order of the
// accessibility registry, that matches the criteria; with no criteria the
// first window. Top-level windows are an application's frames, dialogs,
// windows and alerts; the owner of any other is the application's first frame.
// Our own process is left out: its windows cannot answer while it waits.
WindowHandle FindTopLevelWindow(const WindowCriteria &criteria);

// The file name of the program behind the window ("soffice.bin"); empty when unknown.
QString ProcessExeName(const WindowHandle &window);
