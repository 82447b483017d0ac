#include "translation.h"

#include <libintl.h>
#include <clocale>
#include <cstdlib>
#include <string_view>

namespace {
const char kDomain[] = "qarvo-converter";
QString g_language;
}

// glibc caches translations per language; bumping this counter invalidates
// the cache so that a language switch takes effect at once.
extern "C" int _nl_msg_cat_cntr;

QString Tr(const char *englishText)
{
    if (g_language.isEmpty())
        return QString::fromUtf8(englishText);
    return QString::fromUtf8(dgettext(kDomain, englishText));
}

void InitTranslation(const QString &localeDir)
{
    bindtextdomain(kDomain, localeDir.toUtf8().constData());
    bind_textdomain_codeset(kDomain, "UTF-8");
}

void SetInterfaceLanguage(const QString &languageCode)
{
    g_language = languageCode;
    // LANGUAGE is only honoured when the message locale is not "C"; C.UTF-8
    // keeps number formatting neutral while enabling catalogue lookups.
    if (!languageCode.isEmpty()) {
        const char *current = setlocale(LC_MESSAGES, nullptr);
        if (!current || std::string_view(current) == "C" || std::string_view(current) == "POSIX")
            setlocale(LC_MESSAGES, "C.UTF-8");
        setenv("LANGUAGE", languageCode.toUtf8().constData(), 1);
    }
    ++_nl_msg_cat_cntr;
}

QString InterfaceLanguage()
{
    return g_language;
}
