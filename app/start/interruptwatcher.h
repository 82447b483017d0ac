#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the first Ctrl+C (SIGINT) or SIGTERM into a signal on the main
// thread, so a batch can finish its current file and save its logs. A second
// Ctrl+C ends the program at once.
class InterruptWatcher : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatcher(QObject *parent = nullptr);
    ~InterruptWatcher() override;

Q_SIGNALS:
    void Interrupted();

private:
    QSocketNotifier *m_notifier = nullptr;
};
