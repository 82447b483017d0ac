/*
 * Checks the environment that started programs receive. A table drives WithUtf8Locale over lists
 * of entries, the installed-locale check is asked about real names, and a last test compares the
 * captured environment before and after a language switch. The table passes its own predicate, so
 * its results do not depend on the machine's locales, whereas the second test needs C.UTF-8 to be
 * installed.
 */
#include "support/processes/childenvironment.h"
#include "support/translation/translation.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
using Entries = std::vector<QByteArray>;

// Judges by the suffix alone, so de_DE.UTF-8 counts as UTF-8 even where that locale is not
// installed.
bool OnlyUtf8Names(const QByteArray &locale)
{
    return locale.endsWith(".UTF-8");
}
} // namespace

TEST(ChildEnvironment, ChildrenRunInAUtf8LocaleThatKeepsTheLanguage)
{
    struct Case
    {
        const char *what;
        Entries given;
        Entries expected;
    };
    // Lists are compared in order: a replaced entry keeps its place and an added LC_CTYPE comes
    // last. Where LC_ALL=C moves to LANG, the old LANG=de_DE.UTF-8 disappears, since LC_ALL had
    // overruled it anyway.
    const Case cases[] = {
        {"no locale at all", {"PATH=/bin"}, {"PATH=/bin", "LC_CTYPE=C.UTF-8"}},
        {"a UTF-8 locale stays", {"LANG=de_DE.UTF-8"}, {"LANG=de_DE.UTF-8"}},
        {"a Latin-1 language keeps its messages", {"LANG=de_DE.ISO-8859-1"}, {"LANG=de_DE.ISO-8859-1", "LC_CTYPE=C.UTF-8"}},
        {"the character locale is replaced", {"LC_CTYPE=POSIX", "LANG=fr_FR"}, {"LC_CTYPE=C.UTF-8", "LANG=fr_FR"}},
        {"LC_ALL outranks LC_CTYPE, so it moves to LANG", {"LC_ALL=C", "LANG=de_DE.UTF-8"}, {"LANG=C", "LC_CTYPE=C.UTF-8"}},
        {"a UTF-8 LC_ALL stays", {"LC_ALL=en_GB.UTF-8", "LC_CTYPE=C"}, {"LC_ALL=en_GB.UTF-8", "LC_CTYPE=C"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WithUtf8Locale(c.given, OnlyUtf8Names), c.expected);
    }
}

TEST(ChildEnvironment, ALocaleCountsAsUtf8OnlyWhenItIsInstalledAsUtf8)
{
    EXPECT_TRUE(IsInstalledUtf8Locale("C.UTF-8"));
    EXPECT_FALSE(IsInstalledUtf8Locale("C"));
    EXPECT_FALSE(IsInstalledUtf8Locale(""));
    EXPECT_FALSE(IsInstalledUtf8Locale("xx_NOWHERE.UTF-8"));
}

// The language of the interface is this process's alone: switching it
// changes nothing that a program started afterwards gets.
TEST(ChildEnvironment, ALanguageSwitchLeavesTheEnvironmentAlone)
{
    // Cleared before the capture, so a LANGUAGE found later can only come from the switch.
    qunsetenv("LANGUAGE");
    CaptureChildEnvironment();
    const auto before = ChildEnvironment();
    InitTranslation(QStringLiteral(QARVO_PROGRAM_DIR "/locale"));
    SetInterfaceLanguage("de");
    // Proves that the switch took effect; without it an unchanged environment would prove nothing.
    ASSERT_EQ(Tr("German"), QString::fromUtf8("Deutsch"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("LANGUAGE"));
    EXPECT_EQ(ChildEnvironment(), before);
    EXPECT_FALSE(ChildEnvironment()->process.contains("LANGUAGE"));
    SetInterfaceLanguage(kEnglishLanguageCode);
}
