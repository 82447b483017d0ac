#pragma once

#include <QString>

// Tells systemd (a Type=notify unit) how a service run stands; outside a
// unit these do nothing. Ready once the service does its work, with a status
// line for "systemctl status"; stopping once a stop request is taken, so the
// manager waits for the files in flight instead of taking it for a hang.
void NotifyServiceReady(const QString &status);
void NotifyServiceStopping();
