#pragma once

#include <QLocale>

// Day and month names in the tests' date patterns are English whatever the
// machine's own locale is.
inline const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);
