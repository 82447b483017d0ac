#pragma once

#include <QString>

// Every text a user sees goes through Tr() before it is formatted, shown or
// logged. The English text is the message id of the catalogue.
QString Tr(const char *englishText);

// Marks a text for the catalogue without translating it (tables of texts).
#define TR_NOOP(text) text

// Binds the catalogue folder; called once at start-up.
void InitTranslation(const QString &localeDir);

// Switches the language of every later Tr() call; an empty code means English.
void SetInterfaceLanguage(const QString &languageCode);
QString InterfaceLanguage();
