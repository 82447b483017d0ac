#pragma once

#include <QList>
#include <QString>

// Every text a user sees goes through Tr() before it is formatted, shown or
// logged. The English text is the message id of the catalogue.
QString Tr(const char *englishText);

// Marks a text for the catalogue without translating it (tables of texts).
#define TR_NOOP(text) text

// The gettext domain: catalogues are <locale folder>/<code>/LC_MESSAGES/qarvo-converter.mo.
inline constexpr char kTranslationDomain[] = "qarvo-converter";

// The code of the built-in language, which needs no catalogue.
inline constexpr char kEnglishLanguageCode[] = "en";

// Binds the catalogue folder and, when an application object exists, makes
// Qt's own tr() and generated window code answer from the same catalogue.
// Called once at start-up.
void InitTranslation(const QString &localeDir);

// Switches the language of every later lookup. An empty code changes nothing;
// a code without a catalogue in the locale folder means English. Windows get
// a LanguageChange event so that they translate themselves again.
void SetInterfaceLanguage(const QString &languageCode);

// The code of the language in use: "en" or a code that has a catalogue.
QString InterfaceLanguage();

struct InterfaceLanguageChoice
{
    QString code;
    QString name; // the language's English name, translated
};

// The languages of the locale folder: its sub-folders without an extension
// whose name is an ISO 639-1 code other than English, in folder name order.
QList<InterfaceLanguageChoice> AvailableInterfaceLanguages();
