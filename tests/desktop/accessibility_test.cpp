/*
 * Drives a real dialog in a second process over the accessibility bus, by search, by macro and by
 * watchdog. A test starts a TestDialog, finds its window by criteria, acts on it, and then reads
 * the reports of the dialog itself, so a click counts only once the other program has seen it. The
 * watchdog tests pass such criteria together with a macro to a thread, which polls for the window
 * until it answers it, is stopped or runs out of time.
 */
#include "desktop/mumacro.h"
#include "desktop/sendkeythread.h"
#include "desktop/windowcontrols.h"
#include "tests/common/accessibilitydesktop.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs during static initialisation, so the environment is registered before main starts the
// tests. GoogleTest owns the object and deletes it.
[[maybe_unused]] const auto *const desktop = ::testing::AddGlobalTestEnvironment(new AccessibilityDesktop);

const QString kDialogProgram = QFileInfo(TestDialog::ProgramPath()).fileName();

TEST(AccessibleWindowSearch, FindsADialogOfAnotherProgramByProcessAndTitleWithoutRegardToCase)
{
    TestDialog dialog({"--caption", "Import WORDPERFECT Document"});
    // The four criteria are process, own text, owner process and owner text; an empty one is not
    // asked for.
    const WindowHandle window = WaitForWindow({kDialogProgram.toUpper(), "WordPerfect", {}, {}});
    ASSERT_FALSE(window.IsNull());
    EXPECT_EQ(ProcessExeName(window), kDialogProgram);
    EXPECT_EQ(AccessibilityBus::RoleName(window), "dialog");
    // The dialog is known to be up, so these searches need no wait. Each pairs one criterion that
    // fits with one that does not.
    EXPECT_TRUE(FindTopLevelWindow({"soffice.bin", "WordPerfect", {}, {}}).IsNull());
    EXPECT_TRUE(FindTopLevelWindow({kDialogProgram, "Save As", {}, {}}).IsNull());
}

TEST(AccessibleWindowSearch, AnOwnerCriterionFindsTheDialogOwnedByTheProgramsMainFrame)
{
    TestDialog dialog({"--frame"});
    const WindowHandle window = WaitForWindow({{}, {}, kDialogProgram, {}});
    ASSERT_FALSE(window.IsNull());
    EXPECT_EQ(AccessibilityBus::Name(window), "Qarvo Test Dialog");
    EXPECT_EQ(FindTopLevelWindow({{}, {}, {}, "Qarvo Test Frame"}), window);
    // The dialog has "frame" in neither its title nor its role, so only the main frame can match.
    EXPECT_EQ(AccessibilityBus::Name(FindTopLevelWindow({kDialogProgram, "frame", {}, {}})), "Qarvo Test Frame");
}

struct LiveMacroCase
{
    const char *macro;
    const char *report; // what the dialog reports, or nothing
    const char *error;
};

TEST(AccessibleMacroPlayer, ClicksAndTypesInTheDialogOfAnotherProgram)
{
    TestDialog dialog;
    const WindowHandle window = WaitForWindow({kDialogProgram, "Qarvo Test Dialog", {}, {}});
    ASSERT_FALSE(window.IsNull());
    const LiveMacroCase cases[] = {
        {"button#1", "clicked First", ""},
        {"button(ok)", "clicked OK", ""},
        {"button#4", "clicked OK", ""},
        {"edit#2=abc", "typed edit2 abc", ""},
        {"[skip this\nbutton#3", "clicked Third", ""},
        {"wait(10)", nullptr, "Can not process No.1 line macro:wait(10), the window found is not right!"},
    };
    const AccessibleWindowTree tree;
    for (const LiveMacroCase &c : cases) {
        SCOPED_TRACE(c.macro);
        // One dialog serves the whole table and its reports pile up, so a line that must do
        // nothing is checked by an unchanged count.
        const qsizetype reportsBefore = dialog.Reports().size();
        TMUMacro player(tree);
        EXPECT_EQ(player.Run(window, c.macro), QString(c.error));
        if (c.report)
            EXPECT_TRUE(dialog.WaitForReport(c.report)) << qPrintable(dialog.Reports().join('\n'));
        else
            EXPECT_EQ(dialog.Reports().size(), reportsBefore);
    }
}

TEST(AccessibleDialogWatchdog, WithoutAMatchingWindowEndsAfterItsTimeoutTouchingNothing)
{
    TestDialog dialog;
    ASSERT_TRUE(dialog.WaitForReport("shown"));
    // The program's window has to be findable first; otherwise the watchdog could time out for
    // lack of any window instead of a wrong title.
    ASSERT_FALSE(WaitForWindow({kDialogProgram, {}, {}, {}}).IsNull());
    TThreadSendKey watchdog;
    watchdog.Start({kDialogProgram, "No Such Dialog", {}, {}, "button#1", 300});
    EXPECT_TRUE(watchdog.WaitUntilEnded(std::chrono::seconds(30)));
    EXPECT_FALSE(watchdog.Active());
    EXPECT_EQ(dialog.Reports().join(", ").toStdString(), "shown");
}

TEST(AccessibleDialogWatchdog, StopBeforeTheWindowAppearsEndsItAtTheNextPoll)
{
    TThreadSendKey watchdog;
    watchdog.Start({kDialogProgram, "Qarvo Test Dialog", {}, {}, "button#1", 600000});
    watchdog.Stop();
    // Far below its timeout: only the stop can have ended it.
    EXPECT_TRUE(watchdog.WaitUntilEnded(std::chrono::seconds(30)));
    EXPECT_FALSE(watchdog.Active());
}

TEST(AccessibleDialogWatchdog, AnswersADialogThatShowsUpLater)
{
    TestDialog dialog({"--delay", "300", "--caption", "WordPerfect Import"});
    TThreadSendKey watchdog;
    watchdog.Start({kDialogProgram, "wordperfect", {}, {}, "button#1", 60000});
    EXPECT_TRUE(dialog.WaitForReport("clicked First")) << qPrintable(dialog.Reports().join('\n'));
    EXPECT_TRUE(watchdog.WaitUntilEnded(std::chrono::seconds(20)));
    // A watchdog that has answered its dialog stays active; a timeout or a stop clears the flag.
    EXPECT_TRUE(watchdog.Active());
    EXPECT_EQ(dialog.Reports().join(", ").toStdString(), "shown, clicked First");
}

} // namespace
