/*
 * Feeds watch records to the dialog for adding and editing a watch, and checks what its boxes
 * show, what it gives back and what it refuses. The dialog stands alone here, without a main
 * window or core. SetFormatChoices() comes before SetRecord(), because a record's format text is
 * looked up in that list. The last test opens the same dialog through WindowWatchQuestions, with
 * the closing of the dialog queued before each question.
 */
#include "app/gui/watch/setwatchdialog.h"
#include "app/gui/watch/watchquestions.h"
#include "app/gui/widgets/destinationeditor.h"
#include "app/gui/widgets/historycombobox.h"
#include "tests/app/gui/buttonclick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The tests rely on the order: index 0 is Word, 1 is PDF and 2 is PNG. The second field repeats
// the number before "=", which is also what the signal for the format settings carries.
const QList<DestinationFormat> kFormats = {
    {"0=Word Document (*.doc)", "0", ".doc"},
    {"-1=PDF (*.pdf)", "-1", ".pdf"},
    {"-6=PNG (*.png)", "-6", ".png"},
};

// Closes the dialog that the next event-loop turn finds open, as OK would.
void PressOkWhenShown(QDialog &dialog)
{
    // Has to be called before the question is asked, because the question blocks until the dialog
    // closes. The zero timer then fires inside the dialog's own event loop. With the dialog as
    // context, the call is dropped if the dialog dies first.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
}

// Builds a record that is always enabled. The filter is a QString because it may come from
// FilterColumn(), which packs excluded words and masks into one text.
WatchRecord Record(const char *source, const char *destination, const QString &filter, const char *subFolder,
                   const char *format)
{
    return WatchRecord{true, source, destination, filter, subFolder, format};
}

} // namespace

TEST(SetWatchDialogTest, AWatchShownAndReadBackUnchanged)
{
    const WatchRecord records[] = {
        Record("/in", "[With Same File Tree]/out[Specified File]mmddyy*", "*.doc", "Yes", "-1=PDF (*.pdf)"),
        Record("/in/b", "Same File Path", FilterColumn("tmp;bak", "*.doc;*.rtf"), "No", "0=Word Document (*.doc)"),
        Record("/in/c", "[With Same File Tree]", "*.*", "No", "-6=PNG (*.png)"),
        Record("/in/d", "/out[Specified File]\"dir1\"\\yyyy\\*", "*.txt", "Yes", "-1=PDF (*.pdf)"),
    };
    SetWatchDialog dialog;
    dialog.SetFormatChoices(kFormats, 0);
    // One dialog serves all the records, so anything left over from the record before would show
    // up. The third has neither a folder nor excluded words, so the earlier "/out" and "tmp;bak"
    // must not come back with it.
    for (const WatchRecord &record : records) {
        SCOPED_TRACE(record.destination.toStdString());
        dialog.SetRecord(record);
        EXPECT_EQ(dialog.Record(), record);
    }
}

TEST(SetWatchDialogTest, EditingShowsEachPartOfTheWatch)
{
    SetWatchDialog dialog;
    dialog.SetFormatChoices(kFormats, 0);
    dialog.SetRecord(Record("/in", "[With Same File Tree]/out[Specified File]mmddyy*", FilterColumn("old", "*.rtf"),
                            "Yes", "-1=pdf (*.PDF)"));
    // The destination text is taken apart into three controls: the leading tag ticks the tree box,
    // "/out" goes to the folder box, and what follows "[Specified File]" becomes the pattern
    // "mmddyy*".
    DestinationEditor *destination = dialog.Destination();
    EXPECT_EQ(dialog.SourcePathBox()->currentText(), "/in");
    EXPECT_EQ(dialog.FileMaskBox()->currentText(), "*.rtf");
    EXPECT_EQ(dialog.ExcludeWordsBox()->currentText(), "old");
    EXPECT_TRUE(dialog.YesSubFoldersButton()->isChecked());
    EXPECT_TRUE(destination->SpecifiedPathButton()->isChecked());
    EXPECT_EQ(destination->FolderText(), "/out");
    EXPECT_TRUE(destination->SameTreeBox()->isChecked());
    EXPECT_EQ(destination->PatternBox()->currentText(), "mmddyy*");
    // The format is found whatever its letter case.
    EXPECT_EQ(dialog.FormatBox()->currentIndex(), 1);

    // "Same File Path" leaves the folder box as it was, disabled.
    dialog.SetRecord(Record("/in", "Same File Path", "*.doc", "No", "0=Word Document (*.doc)"));
    EXPECT_TRUE(destination->SameFilePathButton()->isChecked());
    EXPECT_EQ(destination->FolderText(), "/out");
    EXPECT_FALSE(destination->FolderBox()->isEnabled());
    EXPECT_FALSE(destination->SameTreeBox()->isEnabled());
    EXPECT_FALSE(destination->BrowseButton()->isEnabled());
    EXPECT_TRUE(dialog.NoSubFoldersButton()->isChecked());
    // The first record excluded "old"; this filter has masks only, so the box has to be emptied
    // and not left alone like the folder.
    EXPECT_TRUE(dialog.ExcludeWordsBox()->currentText().isEmpty());
}

TEST(SetWatchDialogTest, AFormatNoLongerInTheListIsStoredEmpty)
{
    SetWatchDialog dialog;
    dialog.SetFormatChoices(kFormats, 1);
    dialog.SetRecord(Record("/in", "Same File Path", "*.doc", "No", "-99=Gone"));
    // PDF was selected before the record came. An unknown format has to clear the box, or reading
    // the record back would quietly turn the watch into a PDF one.
    EXPECT_EQ(dialog.FormatBox()->currentIndex(), -1);
    EXPECT_EQ(dialog.Record().destinationFormat, "");
}

TEST(SetWatchDialogTest, FormatBoxTakesTheWindowsChoiceAndFormatSettingServesGhostscriptFormats)
{
    SetWatchDialog dialog;
    dialog.show();
    dialog.SetFormatChoices(kFormats, 1);
    EXPECT_FALSE(dialog.FormatBox()->isEditable());
    EXPECT_EQ(dialog.FormatBox()->count(), 3);
    EXPECT_EQ(dialog.FormatBox()->currentText(), "-1=PDF (*.pdf)");
    // Each click has to report the format chosen at that moment: -1 for PDF, then -6 after the
    // switch to PNG.
    QSignalSpy requested(&dialog, &SetWatchDialog::FormatSettingRequested);
    ASSERT_TRUE(dialog.FormatSettingButton()->isVisible());
    dialog.FormatSettingButton()->click();
    dialog.FormatBox()->setCurrentIndex(2);
    dialog.FormatSettingButton()->click();
    ASSERT_EQ(requested.size(), 2);
    EXPECT_EQ(requested[0][0].toInt(), -1);
    EXPECT_EQ(requested[1][0].toInt(), -6);
    // The word processor's own formats have no settings.
    dialog.FormatBox()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.FormatSettingButton()->isVisible());
}

TEST(SetWatchDialogTest, OkRefusesADestinationInsideTheTreeWhoseOutputsTheFilterTakes)
{
    struct Case
    {
        WatchRecord record;
        bool refused;
    };
    // The first row meets all the conditions: the output folder lies in the tree, sub-folders are
    // watched and "*.*" takes the PDFs. The last three rows each change one of these and pass. The
    // second is refused even without sub-folders, since its .doc outputs land beside the sources
    // and match "*.doc".
    const Case cases[] = {
        {Record("/in", "/in/out", "*.*", "Yes", "-1=PDF (*.pdf)"), true},
        {Record("/in", "Same File Path", "*.doc", "No", "0=Word Document (*.doc)"), true},
        {Record("/in", "/in/out", "*.*", "No", "-1=PDF (*.pdf)"), false}, // sub-folders not watched
        {Record("/in", "/in/out", "*.doc", "Yes", "-1=PDF (*.pdf)"), false}, // outputs left out
        {Record("/in", "/elsewhere", "*.*", "Yes", "-1=PDF (*.pdf)"), false},
    };
    SetWatchDialog dialog;
    dialog.SetFormatChoices(kFormats, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE((c.record.destination + " " + c.record.filter + " " + c.record.subFolder).toStdString());
        dialog.SetRecord(c.record);
        const QStringList errors = dialog.ValidationErrors();
        // Exactly one message is expected for a refused record, and the assertion keeps front()
        // from being called on an empty list.
        ASSERT_EQ(errors.size(), c.refused ? 1 : 0) << errors.join('\n').toStdString();
        if (c.refused)
            EXPECT_TRUE(errors.front().contains("inside the folder it watches")) << errors.front().toStdString();
    }
}

TEST(SetWatchDialogTest, ExcludeWordsHelpIsAToolTipAndTheBoxesHaveTheirNames)
{
    SetWatchDialog dialog;
    // Before the dialog is shown, all its children report themselves as not visible, and the check
    // on the label would prove nothing.
    dialog.show();
    EXPECT_EQ(dialog.ExcludeWordsBox()->toolTip(),
              "use ; as multi words's delmited char, for example this;test\n"
              "supports wildcards (just * and ?), for example *_?_*.xls matchs test_2_sdsd.xls");
    EXPECT_FALSE(dialog.findChild<QLabel *>("Label3")->isVisible());
    EXPECT_EQ(dialog.FileMaskBox()->objectName(), "ComboBoxFileFilter");
    EXPECT_EQ(dialog.FormatBox()->objectName(), "ComboBoxDestFormat");
    // No record was set, so these are the choices a new dialog starts with.
    EXPECT_TRUE(dialog.NoSubFoldersButton()->isChecked());
    EXPECT_TRUE(dialog.Destination()->SameFilePathButton()->isChecked());
}

TEST(WindowWatchQuestionsTest, AddRightAfterAnEditShowsTheEditedWatch)
{
    SetWatchDialog dialog;
    dialog.SetFormatChoices(kFormats, 0);
    WindowWatchQuestions questions(nullptr, dialog);
    const WatchRecord edited = Record("/in", "/out", FilterColumn("old", "*.doc"), "Yes", "-1=PDF (*.pdf)");

    // Goes in as the watch to edit and comes back as the result; accepting without a change has to
    // leave it equal.
    WatchRecord answer = edited;
    PressOkWhenShown(dialog);
    ASSERT_TRUE(questions.AskEditedWatch(answer));
    EXPECT_EQ(dialog.windowTitle(), "Edit Watch");
    EXPECT_EQ(answer, edited);

    // Handed in empty and returned equal to the edited watch, so the values come from what the
    // dialog still holds.
    WatchRecord added;
    PressOkWhenShown(dialog);
    ASSERT_TRUE(questions.AskNewWatch(added));
    EXPECT_EQ(dialog.windowTitle(), "Add Watch");
    EXPECT_EQ(added, edited);

    // Cancelling is reported through the return value.
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    EXPECT_FALSE(questions.AskNewWatch(added));
}
