/*
 * Runs WordDriver against a fake Word application and a recording watchdog that share one journal,
 * so the order of calls across both can be compared. Opening turns alerts off, guards the call
 * with the watchdog, lifts protection and embeds linked pictures. The opened document is then
 * moved into SaveDocument or PrintDocument, which closes it on success and on failure. A counter
 * shows when the driver asks for the office session to be ended.
 */
#include "core/convert/worddriver.h"
#include "core/state/conversionoptions.h"
#include "tests/common/scratchfolder.h"
#include "tests/core/fakeword.h"

#include <gtest/gtest.h>

namespace {

// The calls of the journal whose name is one of names, in order.
QStringList CallsNamed(const WordJournal &journal, const QStringList &names)
{
    // A call's name is the text before its first space, compared whole: asking for "Save" does not
    // bring in "SaveAs /out/a.rtf 6".
    QStringList found;
    for (const QString &call : journal.calls) {
        if (names.contains(call.section(' ', 0, 0)))
            found << call;
    }
    return found;
}

// Starts and stops no real thread. It writes to the application's own journal, which is what lets
// a test see that the watch surrounds the open call.
class RecordingWatchdog : public DialogWatchdog
{
public:
    explicit RecordingWatchdog(WordJournal &journal) : m_journal(journal) {}
    void Start(const DialogWatch &watch) override
    {
        m_journal.Record("WatchdogStart", watch.ownProcess + ' ' + watch.ownText + ' ' + watch.macro + ' '
                                              + QString::number(watch.timeoutMs));
    }
    void Stop() override { m_journal.Record("WatchdogStop"); }

private:
    WordJournal &m_journal;
};

// The plugin path points into the scratch folder, but no file is there until WritePlugin() runs,
// so a test can choose a missing plugin.
class WordDriverTest : public ::testing::Test
{
protected:
    WordDriverTest()
        : application(journal)
        , driver(application, [this] { ++sessionsEnded; }, folder.Path() + "plugin.bas",
                 [this] { return std::make_unique<RecordingWatchdog>(journal); })
    {
    }

    std::unique_ptr<WordDocument> Open(const QString &destination = "/out/report.pdf",
                                       const ConversionOptionsState &options = {})
    {
        auto opened = driver.OpenDocument("/in/report.docx", destination, options);
        EXPECT_TRUE(opened.Ok()) << opened.error.toStdString();
        // Dropping the calls made while opening lets a test compare the whole journal with the
        // calls of the save or print alone.
        journal.calls.clear();
        return std::move(opened.value);
    }

    void WritePlugin() { folder.Write("plugin.bas", "Sub BeforeConversion\nEnd Sub\nSub AfterConversion\nEnd Sub\n"); }

    ScratchFolder folder;
    WordJournal journal;
    FakeWordApplication application;
    int sessionsEnded = 0;
    // Declared last because its constructor takes the application and the folder's path; members
    // are built in the order of declaration, whatever the initialiser list says.
    WordDriver driver;
};

TEST_F(WordDriverTest, OpensWithoutPromptsUnderTheWatchdog)
{
    struct Case
    {
        ConversionOptionsState state;
        QString expectedOpen;
    };
    ConversionOptionsState withPassword;
    withPassword.openPassword = "secret";
    ConversionOptionsState savingSource;
    savingSource.pluginSave = true;
    // A source that is to be saved back has to be opened for writing, so pluginSave is the case
    // with readOnly=0.
    const Case cases[] = {
        {{}, "Open /in/report.docx readOnly=1 password= untitled=report.docx"},
        {withPassword, "Open /in/report.docx readOnly=1 password=secret untitled=report.docx"},
        {savingSource, "Open /in/report.docx readOnly=0 password= untitled=report.docx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expectedOpen.toStdString());
        journal.calls.clear();
        // The spaces around the path are there to be trimmed: the journal must show the bare path.
        auto opened = driver.OpenDocument("  /in/report.docx ", "/out/report.pdf", c.state);
        ASSERT_TRUE(opened.Ok());
        EXPECT_EQ(CallsNamed(journal, {"SetDisplayAlerts", "WatchdogStart", "Open", "WatchdogStop"}),
                  QStringList({"SetDisplayAlerts false", "WatchdogStart soffice.bin WordPerfect button#1 60000",
                               c.expectedOpen, "WatchdogStop"}));
    }
    // After a good open the session stays up for the next document.
    EXPECT_EQ(sessionsEnded, 0);
}

// The watchdog is told whether the office can show a window at all: one
// that cannot is not searched for.
TEST_F(WordDriverTest, TheWatchdogIsToldWhetherTheOfficeShowsWindows)
{
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows);
        application.showsWindows = shows;
        QList<DialogWatch> watches;
        // The factory lambda and the watchdog it makes both refer to the local list, so the watch
        // can still be read after the driver has dropped its watchdog.
        WordDriver watched(application, {}, folder.Path() + "plugin.bas", [&watches] {
            struct Recording : DialogWatchdog
            {
                explicit Recording(QList<DialogWatch> &seen) : m_seen(seen) {}
                void Start(const DialogWatch &watch) override { m_seen << watch; }
                void Stop() override {}
                QList<DialogWatch> &m_seen;
            };
            return std::make_unique<Recording>(watches);
        });
        ASSERT_TRUE(watched.OpenDocument("/in/report.docx", "/out/report.pdf", ConversionOptionsState{}).Ok());
        ASSERT_EQ(watches.size(), 1);
        EXPECT_EQ(watches.first().windowsShown, shows);
    }
}

TEST_F(WordDriverTest, FailedOpenStopsTheWatchdogAndEndsTheSession)
{
    // The journal makes calls fail by name, with the text "<name> failed".
    journal.failing << "Open";
    auto opened = driver.OpenDocument("/in/report.docx", "/out/report.pdf", ConversionOptionsState{});
    EXPECT_EQ(opened.error, "Open failed");
    // The watchdog must stop even though the open failed, or it would go on looking for dialogs.
    // Alerts are switched back on after that.
    EXPECT_EQ(CallsNamed(journal, {"WatchdogStop", "SetDisplayAlerts"}),
              QStringList({"SetDisplayAlerts false", "WatchdogStop", "SetDisplayAlerts true"}));
    EXPECT_EQ(sessionsEnded, 1);
}

TEST_F(WordDriverTest, UnprotectsWithThePasswordAndClosesWhenThatFails)
{
    ConversionOptionsState state;
    state.workbookProtectPassword = "lock";
    ASSERT_TRUE(driver.OpenDocument("/in/a.doc", "/out/a.pdf", state).Ok());
    EXPECT_TRUE(journal.calls.contains("UnProtect lock"));

    journal.calls.clear();
    journal.failing << "UnProtect";
    auto opened = driver.OpenDocument("/in/a.doc", "/out/a.pdf", state);
    // The document is already open when its protection can't be lifted, so it has to be closed.
    // Unlike a failed open, this does not end the session.
    EXPECT_EQ(opened.error, "UnProtect failed");
    EXPECT_TRUE(journal.calls.contains("Close"));
    EXPECT_EQ(sessionsEnded, 0);
}

TEST_F(WordDriverTest, EmbedsLinkedPicturesOnlyForDocAndRtfDestinations)
{
    // Shape 1 is already embedded, so just 2 and 3 have a link to break.
    journal.shapes = {{1, wdInlineShapePicture}, {2, wdInlineShapeLinkedPicture}, {3, wdInlineShapeLinkedPicture}};
    journal.failing << "BreakInlineShapeLink"; // a failing shape does not stop the others
    const struct
    {
        const char *destination;
        QStringList breaks;
    } cases[] = {
        {"/out/a.doc", {"BreakInlineShapeLink 2", "BreakInlineShapeLink 3"}},
        {"/out/a.RTF", {"BreakInlineShapeLink 2", "BreakInlineShapeLink 3"}},
        {"/out/a.htm", {}},
        {"/out/a.docx", {}},
    };
    // The extension decides, in either letter case: "a.RTF" is treated like ".rtf", while ".docx"
    // leaves the links alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.destination);
        journal.calls.clear();
        ASSERT_TRUE(driver.OpenDocument("/in/a.docx", c.destination, ConversionOptionsState{}).Ok());
        EXPECT_EQ(CallsNamed(journal, {"BreakInlineShapeLink"}), c.breaks);
    }

    journal.calls.clear();
    // Without the count no shape can be visited, so this failure ends the open, whereas a single
    // link that won't break is passed over.
    journal.failing << "InlineShapeCount";
    auto opened = driver.OpenDocument("/in/a.docx", "/out/a.doc", ConversionOptionsState{});
    EXPECT_EQ(opened.error, "InlineShapeCount failed");
    EXPECT_TRUE(journal.calls.contains("Close"));
}

TEST_F(WordDriverTest, SavesTrackedChangesWithoutMacros)
{
    WritePlugin();
    ConversionOptionsState state;
    state.runPluginMacro = true;
    auto document = Open("/out/a.doc", state);
    // Format -2 is the driver's own number and does not reach Word: the three revision switches
    // are set and the file is saved as format 0. The plugin exists and is enabled here, so the
    // missing macro calls are due to the format.
    EXPECT_EQ(driver.SaveDocument(std::move(document), "/in/report.docx", "/out/a.doc", -2, {state}), "");
    EXPECT_EQ(journal.calls,
              QStringList({"SetTrackRevisions true", "SetPrintRevisions true", "SetShowRevisions true",
                           "SaveAs /out/a.doc 0", "Close", "SetDisplayAlerts true"}));
}

TEST_F(WordDriverTest, RunsThePluginMacrosAroundTheSave)
{
    WritePlugin();
    const QString module = folder.Path() + "plugin.bas";
    ConversionOptionsState macros;
    macros.runPluginMacro = true;
    ConversionOptionsState savingSource;
    savingSource.pluginSave = true; // implies the macros
    // The module is imported anew before each of the two macros. With pluginSave, Save comes after
    // the first macro, so its changes reach the source, and before SaveAs moves on to the
    // destination. The second macro needs the document still open, so Close comes last.
    const struct
    {
        ConversionOptionsState state;
        QStringList calls;
    } cases[] = {
        {{}, {"SaveAs /out/a.rtf 6", "Close"}},
        {macros,
         {"ImportMacroModule " + module, "RunMacro BeforeConversion", "SaveAs /out/a.rtf 6",
          "ImportMacroModule " + module, "RunMacro AfterConversion", "Close"}},
        {savingSource,
         {"ImportMacroModule " + module, "RunMacro BeforeConversion", "Save", "SaveAs /out/a.rtf 6",
          "ImportMacroModule " + module, "RunMacro AfterConversion", "Close"}},
    };
    for (const auto &c : cases) {
        auto document = Open("/out/a.rtf", c.state);
        EXPECT_EQ(driver.SaveDocument(std::move(document), "/in/report.docx", "/out/a.rtf", 6, {c.state}),
                  "");
        EXPECT_EQ(CallsNamed(journal, {"ImportMacroModule", "RunMacro", "Save", "SaveAs", "Close"}), c.calls);
    }
}

TEST_F(WordDriverTest, MacroFailuresCloseTheDocumentWithTheirText)
{
    ConversionOptionsState macros;
    macros.runPluginMacro = true;

    auto document = Open("/out/a.rtf", macros);
    // WritePlugin() has not run yet, so the import fails before anything is saved and closing is
    // the one call left.
    const QString missing = driver.SaveDocument(std::move(document), "/in/a.docx", "/out/a.rtf", 6, {macros});
    EXPECT_EQ(missing, folder.Path() + "plugin.bas is not existed");
    EXPECT_EQ(journal.calls, QStringList({"Close"}));

    WritePlugin();
    journal.failing << "RunMacro";
    document = Open("/out/a.rtf", macros);
    EXPECT_EQ(driver.SaveDocument(std::move(document), "/in/a.docx", "/out/a.rtf", 6, {macros}),
              "RunMacro failed");
    // A failing first macro must stop the save, or an unprepared document would be written.
    EXPECT_TRUE(CallsNamed(journal, {"SaveAs"}).isEmpty());
    EXPECT_EQ(journal.calls.last(), "Close");
}

TEST_F(WordDriverTest, SaveReplacesAnOlderDestinationButNeverTheSource)
{
    const QString destination = folder.Write("out/a.rtf", "old");
    auto document = Open(destination);
    journal.failing << "SaveAs";
    EXPECT_EQ(driver.SaveDocument(std::move(document), "/in/a.docx", destination, 6, {}), "SaveAs failed");
    // The old file is gone although SaveAs failed, which shows that it is deleted before the save
    // and not replaced by it.
    EXPECT_FALSE(folder.Exists("out/a.rtf"));
    EXPECT_EQ(journal.calls.last(), "Close");

    const QString source = folder.Write("in/a.rtf", "source");
    document = Open(source);
    // The destination is the source's path in other letter case. The driver has to leave the
    // source on disk for such a pair.
    driver.SaveDocument(std::move(document), source, source.toUpper().replace("/IN/A.RTF", "/in/A.rtf"), 6, {});
    EXPECT_TRUE(folder.Exists("in/a.rtf"));
}

TEST_F(WordDriverTest, PrintsThePageRangeToTheVirtualPrinter)
{
    // Zero means an open end and is shown as "-". The fake document has three pages, so 2 to 9
    // counts 3 - 2 + 1 = 2 pages, although the printer is still asked for page 9.
    const struct
    {
        int from;
        int to;
        QString printOut;
        int pages;
    } cases[] = {
        {0, 0, "PrintOut /tmp/p.pdf - -", 3},
        {2, 0, "PrintOut /tmp/p.pdf 2 -", 2},
        {0, 2, "PrintOut /tmp/p.pdf - 2", 2},
        {2, 2, "PrintOut /tmp/p.pdf 2 2", 1},
        {2, 9, "PrintOut /tmp/p.pdf 2 9", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.printOut.toStdString());
        ConversionOptionsState state;
        state.pagesFromTo = true;
        state.pageFrom = c.from;
        state.pageTo = c.to;
        auto document = Open("/out/a.pdf", state);
        const WordResult<int> printed = driver.PrintDocument(std::move(document), "/tmp/p.pdf", state);
        EXPECT_EQ(printed.error, "");
        EXPECT_EQ(printed.value, c.pages);
        // The office's printer is put back after the document is closed, so the user's choice
        // outlasts the job.
        EXPECT_EQ(CallsNamed(journal, {"SetActivePrinter", "PrintOut", "Close"}),
                  QStringList({"SetActivePrinter Qarvo Printer", c.printOut, "Close",
                               "SetActivePrinter Office Printer"}));
        journal.activePrinter = "Office Printer";
    }
}

TEST_F(WordDriverTest, PrintFailuresRestoreThePrinterAndCloseTheDocument)
{
    for (const QString failing : {"PrintOut", "PageCount"}) {
        SCOPED_TRACE(failing.toStdString());
        // The list is replaced, not added to, so one call fails at a time. Opening still works
        // with either name in it.
        journal.failing = {failing};
        auto document = Open();
        EXPECT_EQ(driver.PrintDocument(std::move(document), "/tmp/p.pdf", {}).error, failing + " failed");
        EXPECT_EQ(journal.activePrinter, "Office Printer");
        EXPECT_TRUE(journal.calls.contains("Close"));
        // A failed print leaves alerts off, unlike a failed open, which turns them on again.
        EXPECT_FALSE(journal.calls.contains("SetDisplayAlerts true"));
    }
}

} // namespace
