#pragma once

#include <QIcon>
#include <QList>

// The product's icon, compiled into the program, for its windows and its
// notification-area icon.
QIcon ProductIcon();

// The frames of the notification-area icon while a conversion runs, in the
// order they are shown.
QList<QIcon> BusyFrames();
