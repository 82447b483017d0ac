/*
 * Switches the interface language while the process runs and checks that Tr, Qt's translate and
 * the list of languages all follow. The language and the locale folder are state of the whole
 * process, so the fixture loads the program's catalogues before each of its tests and returns to
 * English afterwards. Most tests use those real catalogues; the one about the list builds a locale
 * folder of its own. The lookup of English language names needs no catalogue and runs without the
 * fixture.
 */
#include "support/translation/languagenames.h"
#include "support/translation/translation.h"
#include "tests/common/scratchfolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <clocale>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
const QString kProgramLocale = QStringLiteral(QARVO_PROGRAM_DIR "/locale");

// Installed on the application object, a filter sees the events of other objects too, so it can
// count language changes without a window.
class LanguageChangeCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        // False lets the event travel on to its receiver; true would swallow it.
        return false;
    }
};

class TranslationTest : public testing::Test
{
protected:
    void SetUp() override { InitTranslation(kProgramLocale); }
    // A test may have pointed the translation at a scratch folder that no longer exists, so the
    // program's folder is set again before English is chosen.
    void TearDown() override
    {
        InitTranslation(kProgramLocale);
        SetInterfaceLanguage(kEnglishLanguageCode);
    }
};

TEST_F(TranslationTest, SwitchesTheLanguageAtRunTimeAndBackToEnglish)
{
    // The usual locale of a service: glibc would ignore the language choice.
    setlocale(LC_MESSAGES, "C");
    // Holds only while no earlier test has left another language behind, which is what TearDown
    // ensures.
    ASSERT_EQ(Tr("German"), "German");

    const struct
    {
        const char *code;
        const char *german;
        const char *reason;
    } steps[] = {
        {"de", "Deutsch", "Fehler, Ursache: disk full"},
        // The same messages again in another language: a stale lookup cache
        // would still answer in German.
        {"fr", "Allemand", "Erreur, raison : disk full"},
        {"en", "German", "Error, reason is disk full"},
        {"de", "Deutsch", "Fehler, Ursache: disk full"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.code);
        SetInterfaceLanguage(step.code);
        EXPECT_EQ(InterfaceLanguage(), step.code);
        EXPECT_EQ(Tr("German"), QString::fromUtf8(step.german));
        // The placeholder is filled in after the lookup, so the catalogue is asked for the text
        // with %1 and each translation has to keep it.
        EXPECT_EQ(Tr("Error, reason is %1").arg("disk full"), QString::fromUtf8(step.reason));
    }
}

TEST_F(TranslationTest, QtTranslationsFollowTheSameCatalogueAndWindowsAreTold)
{
    LanguageChangeCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);

    SetInterfaceLanguage("de");
    EXPECT_EQ(QCoreApplication::translate("FormMain", "French"), QString::fromUtf8("Französisch"));
    SetInterfaceLanguage("en");
    EXPECT_EQ(QCoreApplication::translate("FormMain", "French"), "French");

    QCoreApplication::instance()->removeEventFilter(&counter);
    // Two switches, so two events: each change is announced once.
    EXPECT_EQ(counter.count, 2);
}

// Qt's own texts (the buttons of a message box, the file, font and colour
// dialogs) come from Qt's catalogue of the language.
TEST_F(TranslationTest, QtsOwnTextsFollowTheLanguage)
{
    SetInterfaceLanguage("de");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    // Qt's catalogue must not displace the program's own: both have to answer in the same
    // language.
    EXPECT_EQ(QCoreApplication::translate("FormMain", "French"), QString::fromUtf8("Französisch"));
    SetInterfaceLanguage("fr");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    SetInterfaceLanguage("en");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(TranslationTest, ALanguageWithoutCatalogueMeansEnglishAndAnEmptyCodeChangesNothing)
{
    SetInterfaceLanguage("de");
    // Starting from German tells "changes nothing" apart from a fall back to English.
    SetInterfaceLanguage("");
    EXPECT_EQ(InterfaceLanguage(), "de");
    EXPECT_EQ(Tr("German"), "Deutsch");

    SetInterfaceLanguage("it");
    // The language reported is the one in effect, not the "it" that was asked for.
    EXPECT_EQ(InterfaceLanguage(), "en");
    EXPECT_EQ(Tr("German"), "German");
}

TEST_F(TranslationTest, EmptyMessageStaysEmpty)
{
    SetInterfaceLanguage("de");
    // In a gettext catalogue the empty message is the key of the header, so looking it up would
    // return the header's text instead of nothing.
    EXPECT_EQ(Tr(""), "");
}

TEST_F(TranslationTest, LanguagesAreTheLanguageCodeFoldersOfTheLocaleFolder)
{
    ScratchFolder locale;
    QFile germanCatalogue(kProgramLocale + "/de/LC_MESSAGES/qarvo-converter.mo");
    ASSERT_TRUE(germanCatalogue.open(QIODevice::ReadOnly));
    // This has to be a real catalogue, because the names are read in German further down.
    locale.Write("de/LC_MESSAGES/qarvo-converter.mo", germanCatalogue.readAll());
    // Only "fr" of these may be listed: "en" is left out, "xx" is no known language and "es.old"
    // is no bare code. The files are empty, so being listed does not depend on what a catalogue
    // contains.
    for (const char *folder : {"fr/LC_MESSAGES", "en/LC_MESSAGES", "xx/LC_MESSAGES", "es.old/LC_MESSAGES"})
        locale.Write(QString(folder) + "/qarvo-converter.mo", QByteArray());
    locale.Write("it", "a file, not a folder");

    InitTranslation(locale.Path());
    // Joins code and name so that one comparison covers both, together with the order of the list.
    const auto namesOf = [](const QList<InterfaceLanguageChoice> &choices) {
        QStringList names;
        for (const InterfaceLanguageChoice &choice : choices)
            names << choice.code + '=' + choice.name;
        return names;
    };
    EXPECT_EQ(namesOf(AvailableInterfaceLanguages()), (QStringList {"de=German", "fr=French"}));

    // The names themselves are translated.
    SetInterfaceLanguage("de");
    EXPECT_EQ(namesOf(AvailableInterfaceLanguages()),
              (QStringList {"de=Deutsch", QString::fromUtf8("fr=Französisch")}));

    // A locale folder that does not exist gives an empty list.
    InitTranslation(locale.Path() + "missing");
    EXPECT_TRUE(AvailableInterfaceLanguages().isEmpty());
}

TEST(LanguageEnglishName, KnowsTheTwoLetterCodes)
{
    // The match is exact: capitals, three letters, one letter and the empty code all give a null
    // pointer, as does the unassigned "xx".
    const struct
    {
        const char *code;
        const char *name;
    } cases[] = {
        {"aa", "Afar"}, {"de", "German"}, {"en", "English"}, {"fr", "French"}, {"zu", "Zulu"},
        {"xx", nullptr}, {"DE", nullptr}, {"deu", nullptr}, {"", nullptr}, {"d", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const char *name = LanguageEnglishName(c.code);
        if (c.name)
            EXPECT_STREQ(name, c.name);
        else
            EXPECT_EQ(name, nullptr);
    }
}
} // namespace
