#include "support/translation/translation.h"

#include "support/translation/gettexttranslator.h"
#include "support/translation/languagenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <atomic>
#include <boost/locale/gnu_gettext.hpp>
#include <locale>
#include <mutex>

// The catalogues are read here rather than through the C library's gettext,
// whose language can only be switched by changing the process environment
// and locale: neither is safe while other threads start programs or translate.
namespace {
using Catalogue = boost::locale::message_format<char>;

QString g_localeDir;
QString g_language = QString::fromLatin1(kEnglishLanguageCode);
// Read by Tr() on any thread; none for English, which needs no lookup.
std::atomic<const Catalogue *> g_catalogue = nullptr;
QPointer<GettextTranslator> g_translator;
// Qt's own texts: dialog buttons, the file, font and colour dialogs.
QPointer<QTranslator> g_qtTranslator;

// Every catalogue read so far, by file: a Tr() on another thread may still
// be reading the one in use before a switch.
std::mutex g_cataloguesMutex;
QHash<QString, std::locale> g_catalogues;

QString CatalogueFile(const QString &code)
{
    return g_localeDir + '/' + code + "/LC_MESSAGES/" + kTranslationDomain + ".mo";
}

bool HasCatalogue(const QString &code)
{
    return !g_localeDir.isEmpty() && code != QLatin1String(kEnglishLanguageCode)
           && QFileInfo::exists(CatalogueFile(code));
}

const Catalogue *LoadCatalogue(const QString &code)
{
    const std::lock_guard lock(g_cataloguesMutex);
    const QString file = CatalogueFile(code);
    auto known = g_catalogues.find(file);
    if (known == g_catalogues.end()) {
        boost::locale::gnu_gettext::messages_info info;
        info.language = code.toStdString();
        info.encoding = "UTF-8";
        info.domains.emplace_back(kTranslationDomain);
        info.paths.push_back(QFile::encodeName(g_localeDir).toStdString());
        Catalogue *catalogue = nullptr;
        try {
            catalogue = boost::locale::gnu_gettext::create_messages_facet<char>(info);
        } catch (const std::exception &) {
            // A damaged catalogue: English.
        }
        if (!catalogue)
            return nullptr;
        // The locale owns the catalogue from here on.
        known = g_catalogues.insert(file, std::locale(std::locale::classic(), catalogue));
    }
    return &std::use_facet<Catalogue>(*known);
}

// Qt's own catalogue of the language, or none for English; installed after
// the catalogue's translator, so asked first: it knows Qt's own classes only
// and leaves every other text to the catalogue.
void LoadQtCatalogue(const QString &languageCode)
{
    if (!g_qtTranslator)
        return;
    if (languageCode == QLatin1String(kEnglishLanguageCode)
        || !g_qtTranslator->load(QLocale(languageCode), QStringLiteral("qtbase"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        (void)g_qtTranslator->load(QString());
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
    const Catalogue *catalogue = g_catalogue.load();
    if (!catalogue || !englishText || !*englishText)
        return QString::fromUtf8(englishText);
    const char *translated = catalogue->get(0, nullptr, englishText);
    return QString::fromUtf8(translated ? translated : englishText);
}

void InitTranslation(const QString &localeDir)
{
    g_localeDir = QDir::cleanPath(localeDir);
    if (QCoreApplication::instance() && !g_translator) {
        g_translator = new GettextTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(g_translator);
        g_qtTranslator = new QTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(g_qtTranslator);
    }
}

void SetInterfaceLanguage(const QString &languageCode)
{
    if (languageCode.isEmpty())
        return;
    const Catalogue *catalogue = HasCatalogue(languageCode) ? LoadCatalogue(languageCode) : nullptr;
    g_language = catalogue ? languageCode : QString::fromLatin1(kEnglishLanguageCode);
    g_catalogue = catalogue;
    LoadQtCatalogue(g_language);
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
