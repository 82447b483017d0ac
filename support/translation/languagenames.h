#pragma once

#include <QString>

// The English name of an ISO 639-1 two-letter language code ("de" gives
// "German"), not yet translated; nullptr for a code without a name.
const char *LanguageEnglishName(const QString &code);
