#include "support/translation.h"

#include "support/gettexttranslator.h"
#include "support/languagenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>

// glibc keeps every translation it has looked up in a cache whose entries are
// only trusted while this counter is unchanged; the LANGUAGE variable is not
// part of the cache key. Bumping it after a switch drops the stale entries.
extern "C" int _nl_msg_cat_cntr;

namespace {
QString g_localeDir;
QString g_language = QString::fromLatin1(kEnglishLanguageCode);
// Read by Tr() on any thread; English needs no catalogue lookup at all.
std::atomic<bool> g_useCatalogue = false;
QPointer<GettextTranslator> g_translator;

bool HasCatalogue(const QString &code)
{
    return !g_localeDir.isEmpty() && code != QLatin1String(kEnglishLanguageCode)
           && QFileInfo::exists(g_localeDir + '/' + code + "/LC_MESSAGES/" + kTranslationDomain + ".mo");
}

// glibc ignores LANGUAGE while the message locale is "C" (the usual case for a
// service or a minimal system); C.UTF-8 behaves the same otherwise.
void EnableLanguageVariable()
{
    const char *current = setlocale(LC_MESSAGES, nullptr);
    if (!current || std::strcmp(current, "C") == 0 || std::strcmp(current, "POSIX") == 0)
        setlocale(LC_MESSAGES, "C.UTF-8");
}

void NotifyLanguageChange()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    // The application object passes this on to every window.
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(application, &event);
}
} // namespace

QString Tr(const char *englishText)
{
    // An empty message id would return the catalogue's header.
    if (!g_useCatalogue || !englishText || !*englishText)
        return QString::fromUtf8(englishText);
    return QString::fromUtf8(dgettext(kTranslationDomain, englishText));
}

void InitTranslation(const QString &localeDir)
{
    g_localeDir = QDir::cleanPath(localeDir);
    bindtextdomain(kTranslationDomain, QFile::encodeName(g_localeDir).constData());
    bind_textdomain_codeset(kTranslationDomain, "UTF-8");
    if (QCoreApplication::instance() && !g_translator) {
        g_translator = new GettextTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(g_translator);
    }
}

void SetInterfaceLanguage(const QString &languageCode)
{
    if (languageCode.isEmpty())
        return;
    const bool useCatalogue = HasCatalogue(languageCode);
    if (useCatalogue) {
        EnableLanguageVariable();
        setenv("LANGUAGE", languageCode.toUtf8().constData(), 1);
    }
    g_language = useCatalogue ? languageCode : QString::fromLatin1(kEnglishLanguageCode);
    g_useCatalogue = useCatalogue;
    ++_nl_msg_cat_cntr;
    NotifyLanguageChange();
}

QString InterfaceLanguage()
{
    return g_language;
}

QList<InterfaceLanguageChoice> AvailableInterfaceLanguages()
{
    QList<InterfaceLanguageChoice> choices;
    if (g_localeDir.isEmpty())
        return choices;
    const QFileInfoList entries = QDir(g_localeDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString code = entry.fileName();
        if (!entry.suffix().isEmpty() || code == QLatin1String(kEnglishLanguageCode))
            continue;
        const char *name = LanguageEnglishName(code);
        if (name)
            choices.append({code, Tr(name)});
    }
    return choices;
}
