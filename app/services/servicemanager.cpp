/*
 * Reports a service run's state to systemd through sd_notify and ignores the result.
 */
#include "app/services/servicemanager.h"

#include <systemd/sd-daemon.h>

void NotifyServiceReady(const QString &status)
{
    const QByteArray state = "READY=1\nSTATUS=" + status.toUtf8();
    sd_notify(0, state.constData());
}

void NotifyServiceStopping()
{
    sd_notify(0, "STOPPING=1");
}
