#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

class ConvertApplication;

// An automation start lives while clients call it: it ends once no call has
// been pending for the grace time, counted from the start and from the
// answer to the last call.
class GraceTime : public QObject
{
    Q_OBJECT
public:
    GraceTime(ConvertApplication &object, std::chrono::milliseconds grace, QObject *parent = nullptr);

Q_SIGNALS:
    void Expired();

private:
    QTimer m_timer;
};
