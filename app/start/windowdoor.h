#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

// One window per user: the running window answers a second window start
// at /Window on the session bus, beside the automation object, under the
// name the running program owns. The second start hands over the files it
// was given (--add FILE...) and ends; the window adds them and comes forward.
class WindowDoor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "qarvodocumentconverter.Window")
public:
    explicit WindowDoor(std::function<void(const QStringList &files)> open, QObject *parent = nullptr);
    ~WindowDoor() override;

    // Exports the door; an error text when the session bus can't take it.
    QString Publish();
    // For a window start that lost the name to another start: true when
    // the owner is a window and took the files (none may be given).
    static bool HandOver(const QStringList &files);

public Q_SLOTS:
    Q_SCRIPTABLE void Open(const QStringList &files);

private:
    std::function<void(const QStringList &)> m_open;
    bool m_published = false;
};
