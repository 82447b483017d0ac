/*
 * Keeps a window tree in memory, so code written against WindowTree can be tested without a
 * desktop. A test builds it from Root with Add, hands it to that code and then reads the recorded
 * actions. Handles are plain paths that serve as keys into two maps, one for the nodes and one for
 * their children.
 */
#pragma once

#include "desktop/windowcontrols.h"

#include <QMap>
#include <QStringList>

// A window tree made by hand: each control has a role and a caption, and
// clicks and typing are recorded as "click <caption>" and "type <caption> <text>".
class FakeWindowTree : public WindowTree
{
public:
    static WindowHandle Root() { return {QStringLiteral("fake"), QStringLiteral("/")}; }

    WindowHandle Add(const WindowHandle &parent, const QString &role, const QString &caption)
    {
        // Numbered by the count of nodes, so the first control is /1 whatever its parent; nodes
        // are never removed, which keeps the paths unique.
        const WindowHandle control{QStringLiteral("fake"), QStringLiteral("/%1").arg(m_nodes.size() + 1)};
        m_nodes.insert(control.path, {role, caption});
        m_children[parent.path].append(control);
        return control;
    }

    QList<WindowHandle> Children(const WindowHandle &window) const override { return m_children.value(window.path); }
    QString ClassName(const WindowHandle &window) const override { return m_nodes.value(window.path).role; }
    QString Text(const WindowHandle &window) const override { return m_nodes.value(window.path).caption; }
    bool Click(const WindowHandle &control) const override
    {
        actions << "click " + Text(control);
        return true;
    }
    bool Type(const WindowHandle &control, const QString &text) const override
    {
        actions << "type " + Text(control) + ' ' + text;
        return true;
    }

    // Mutable because Click and Type are const in the interface but have to record here.
    mutable QStringList actions;

private:
    struct Node
    {
        QString role;
        QString caption;
    };
    QMap<QString, Node> m_nodes;
    QMap<QString, QList<WindowHandle>> m_children;
};
