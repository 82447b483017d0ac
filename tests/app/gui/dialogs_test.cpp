/*
 * Drives the folder, watch and destination dialogs, the destination editor they share, and a combo
 * box that collects typed texts. Input goes in by clicks, keystrokes or setters, and the outcome
 * is read back as one destination text such as "[With Same File Tree]/out[Specified File]mmddyy*".
 * ExpectValidationErrors runs one table layout over two dialog types, so their differing rules can
 * be compared row by row. The help test measures real geometry, so it shows its dialogs first and
 * works in dialog coordinates.
 */
#include "app/gui/manual/selectfolderdialog.h"
#include "app/gui/manual/setdestpathdialog.h"
#include "app/gui/watch/setwatchdialog.h"
#include "app/gui/widgets/destinationeditor.h"
#include "app/gui/widgets/historycombobox.h"
#include "tests/app/gui/buttonclick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kSourceEmpty = QStringLiteral("Source File Path can not be empty!");
const QString kDestinationEmpty = QStringLiteral("Destination File Path can not be empty!");

// Input reaches a window that is on screen (the offscreen one).
void TypeInto(QWidget *box, const QString &text)
{
    box->window()->show();
    // A combo box is cleared through its line edit, because QComboBox::clear() would also remove
    // the items of its list. A box that is neither a combo box nor a line edit would make the
    // second cast null.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        combo->lineEdit()->clear();
    else
        qobject_cast<QLineEdit *>(box)->clear();
    // The characters arrive as single key presses, so the handlers that react to typing run for
    // each of them, as they wouldn't in one step with a setter.
    QTest::keyClicks(box, text);
}

TEST(SelectFolderDialogTest, DestinationFromTheBoxesAsTheUserSetsThem)
{
    SelectFolderDialog dialog;
    DestinationEditor *destination = dialog.Destination();
    ClickOn(destination->SameTreeBox());
    // The same-tree box selects the folder choice by itself.
    EXPECT_TRUE(destination->SpecifiedPathButton()->isChecked());
    TypeInto(destination->FolderBox(), "/out");
    // TypeInto empties the box first, so the text it already holds doesn't end up in front of the
    // typed pattern.
    TypeInto(destination->PatternBox(), "mmddyy*");
    EXPECT_EQ(dialog.GetDestinationText(), "[With Same File Tree]/out[Specified File]mmddyy*");

    // Leading blanks before "*" count as no pattern.
    TypeInto(destination->PatternBox(), "  *");
    EXPECT_EQ(dialog.GetDestinationText(), "[With Same File Tree]/out");
    ClickOn(destination->SameFilePathButton());
    EXPECT_EQ(dialog.GetDestinationText(), "Same File Path");
    // In this dialog "Same File Path" leaves the folder controls as they are.
    EXPECT_TRUE(destination->FolderBox()->isEnabled());
}

// One row of a validation table. The fields are put into the dialog in the order source, folder,
// choice, tree box, and the row passes when the messages match in number, text and order.
struct ValidationCase
{
    const char *name;
    const char *source;
    // False clicks "Same File Path" rather than leaving the choice alone, so a row doesn't depend
    // on which button a new dialog has selected.
    bool specifiedPath;
    bool sameTree;
    const char *folder;
    QStringList errors;
};

// Each case on a new dialog: its ValidationErrors are the messages OK shows.
template<typename Dialog> void ExpectValidationErrors(const QList<ValidationCase> &cases)
{
    for (const ValidationCase &c : cases) {
        SCOPED_TRACE(c.name);
        Dialog dialog;
        dialog.SetSourcePath(QString::fromUtf8(c.source));
        DestinationEditor *destination = dialog.Destination();
        // The folder goes in before the choice is clicked, so the click has the last word. Setting
        // a folder text can itself select the folder choice, as FolderBoxFollowsTheChoice shows
        // for SetDestPathDialog.
        destination->SetFolderText(QString::fromUtf8(c.folder));
        ClickOn(c.specifiedPath ? destination->SpecifiedPathButton() : destination->SameFilePathButton());
        // Clicked after the choice, since a click on the tree box can select the folder choice
        // too. The rows that use it ask for the specified path anyway, so the two clicks agree.
        if (c.sameTree)
            ClickOn(destination->SameTreeBox());
        EXPECT_EQ(dialog.ValidationErrors(), c.errors);
    }
}

TEST(SelectFolderDialogTest, OkChecksSourceThenDestination)
{
    // A missing folder counts only with the specified path: "valid" has an empty folder and
    // passes. When both paths are missing, both messages come, source first.
    ExpectValidationErrors<SelectFolderDialog>({
        {"valid", "/docs", false, false, "", {}},
        {"tree without folder", "/docs", true, true, "", {kDestinationEmpty}},
        {"empty source", "", true, false, "/out", {kSourceEmpty}},
        {"both empty", "", true, false, "", {kSourceEmpty, kDestinationEmpty}},
    });
}

// Unlike the add-folder dialog, the same-tree box without a folder is a destination.
TEST(SetWatchDialogTest, OkChecksSourceAndDestinationOnlyAndAcceptsTheTreeWithoutFolder)
{
    ExpectValidationErrors<SetWatchDialog>({
        {"same file path", "/in", false, false, "", {}},
        {"tree without folder", "/in", true, true, "", {}},
        {"specified folder", "/in", true, false, "/out", {}},
        {"specified, no folder", "/in", true, false, "", {kDestinationEmpty}},
        {"empty source", "", false, false, "", {kSourceEmpty}},
        {"both empty", "", true, false, "", {kSourceEmpty, kDestinationEmpty}},
    });
}

TEST(SelectFolderDialogTest, ValidDialogClosesWithOk)
{
    SelectFolderDialog dialog;
    dialog.SetSourcePath("/docs");
    // No mask is picked afterwards, so FileMasks() must give the first choice, "*.doc,*.rtf".
    dialog.SetFileMaskChoices({"*.doc,*.rtf", "*.txt"});
    ClickOn(dialog.YesSubFoldersButton());
    dialog.ExcludeWordsBox()->setCurrentText("draft;old");
    dialog.show();
    // Calls the slot directly instead of clicking OK. The source is set and no destination was
    // chosen, so the default "Same File Path" has to be enough for the dialog to close.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SourcePath(), "/docs");
    EXPECT_EQ(dialog.FileMasks(), "*.doc,*.rtf");
    EXPECT_EQ(dialog.ExcludeWords(), "draft;old");
    EXPECT_TRUE(dialog.IncludeSubFolders());
    EXPECT_EQ(dialog.GetDestinationText(), "Same File Path");
}

TEST(SetDestPathDialogTest, FolderBoxFollowsTheChoice)
{
    SetDestPathDialog dialog;
    DestinationEditor *destination = dialog.Destination();
    // This dialog has no same-tree box and returns null for it, so code that serves several
    // dialogs has to check before using it.
    ASSERT_EQ(destination->SameTreeBox(), nullptr);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(destination->FolderBox()));
    EXPECT_EQ(destination->SpecifiedPathButton()->text(), "Specified  File  Path:");
    // Enabled at first, although "Same File Path" is selected.
    EXPECT_TRUE(destination->SameFilePathButton()->isChecked());
    EXPECT_TRUE(destination->FolderBox()->isEnabled());

    // The button is already selected, so this click changes no checked state. The folder box must
    // be disabled by the click itself; a handler that waits for a toggle would miss it.
    ClickOn(destination->SameFilePathButton());
    EXPECT_FALSE(destination->FolderBox()->isEnabled());
    EXPECT_FALSE(destination->BrowseButton()->isEnabled());
    ClickOn(destination->SpecifiedPathButton());
    EXPECT_TRUE(destination->FolderBox()->isEnabled());
    EXPECT_TRUE(destination->BrowseButton()->isEnabled());

    // Starts from "Same File Path" with the folder disabled, so the next lines show that
    // SetFolderText alone moves the choice to the specified path.
    ClickOn(destination->SameFilePathButton());
    destination->SetFolderText("/typed");
    EXPECT_TRUE(destination->SpecifiedPathButton()->isChecked());
    EXPECT_EQ(dialog.GetDestinationText(), "/typed");
}

TEST(SetDestPathDialogTest, EmptyFolderWithoutPatternIsRefused)
{
    SetDestPathDialog dialog;
    DestinationEditor *destination = dialog.Destination();
    // No folder is needed yet, because "Same File Path" is selected at first.
    EXPECT_TRUE(dialog.ValidationErrors().isEmpty());
    ClickOn(destination->SpecifiedPathButton());
    EXPECT_EQ(dialog.ValidationErrors(), QStringList{kDestinationEmpty});
    // A pattern alone is a destination.
    destination->PatternBox()->setCurrentText("yyyy*");
    EXPECT_TRUE(dialog.ValidationErrors().isEmpty());
    EXPECT_EQ(dialog.GetDestinationText(), "[Specified File]yyyy*");
}

TEST(DestinationEditorTest, SetThenGetGivesTheSameDestination)
{
    // The texts cover both choices with and without a pattern, the tree prefix, and a pattern with
    // quotes and backslashes that must come back unchanged.
    const char *texts[] = {"Same File Path", "Same File Path[Specified File]*mm_dd_yyyy", "/out",
                           "[With Same File Tree]/out[Specified File]mmddyy*", "/out[Specified File]\"dir1\"\\yyyy\\*"};
    DestinationEditor editor(DestinationGroupStyle::Watch());
    // One editor takes the texts in turn, so leftovers of the one before would show. The last text
    // has no "[With Same File Tree]", so the tree box ticked by the fourth must be cleared again.
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        editor.SetDestinationText(QString::fromUtf8(text));
        EXPECT_EQ(editor.GetDestinationText(), QString::fromUtf8(text));
    }
}

TEST(DestinationEditorTest, SetShowsEachPartAndSameFilePathKeepsTheFolder)
{
    DestinationEditor editor(DestinationGroupStyle::Watch());
    editor.SetDestinationText("[With Same File Tree]/out[Specified File]mmddyy*");
    EXPECT_TRUE(editor.SpecifiedPathButton()->isChecked());
    EXPECT_EQ(editor.FolderText(), "/out");
    EXPECT_TRUE(editor.SameTreeBox()->isChecked());
    EXPECT_EQ(editor.PatternBox()->currentText(), "mmddyy*");

    editor.SetDestinationText("Same File Path");
    EXPECT_TRUE(editor.SameFilePathButton()->isChecked());
    EXPECT_EQ(editor.FolderText(), "/out");
    // A destination without a "[Specified File]" part puts the pattern back to "*", while the
    // folder text is kept for a later switch back.
    EXPECT_EQ(editor.PatternBox()->currentText(), "*");
    EXPECT_FALSE(editor.FolderBox()->isEnabled());
    EXPECT_FALSE(editor.SameTreeBox()->isEnabled());
}

TEST(DestinationEditorTest, PreviewFormatsThePatternWithToday)
{
    DestinationEditor editor(DestinationGroupStyle::AddFolder());
    // The plain "*" pattern isn't echoed but explained in words.
    EXPECT_EQ(editor.PreviewLabel()->text(), "=the file name without file extension");
    editor.PatternBox()->setCurrentText("*mmddyy");
    // In the pattern "mm" is the month, but in a Qt date format "mm" means minutes, so the
    // expected text uses "MM". On 5 March 2024 the label would read "=*030524".
    EXPECT_EQ(editor.PreviewLabel()->text(), "=*" + QDate::currentDate().toString("MMddyy"));
}

// Every control the user may reach, in dialog coordinates.
QList<QPair<QString, QRect>> ControlRects(QDialog &dialog, const QWidget *except)
{
    QList<QPair<QString, QRect>> rects;
    for (QWidget *control : dialog.findChildren<QWidget *>()) {
        // Labels and other widgets that take no focus don't count. Ancestors of the excepted
        // widget are left out because they contain it and would always overlap, and its own
        // children because they lie inside it.
        if (control == except || !control->isVisible() || control->focusPolicy() == Qt::NoFocus
            || control->isAncestorOf(except) || except->isAncestorOf(control))
            continue;
        // mapTo turns the control's own origin into dialog coordinates; pos() would be relative to
        // the direct parent, and rectangles from different group boxes couldn't be compared.
        rects.append({control->objectName(), QRect(control->mapTo(&dialog, QPoint(0, 0)), control->size())});
    }
    return rects;
}

TEST(DestinationEditorTest, HelpOpensBesideThePatternBoxAndCoversNoControl)
{
    SelectFolderDialog folderDialog;
    SetWatchDialog watchDialog;
    SetDestPathDialog destinationDialog;
    // The list is spelled with its type because the three addresses have different class types,
    // from which the loop could deduce no common one.
    for (QDialog *dialog : std::initializer_list<QDialog *>{&folderDialog, &watchDialog, &destinationDialog}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        DestinationEditor *editor = dialog->findChild<DestinationEditor *>();
        QPlainTextEdit *help = editor->PatternHelp();
        EXPECT_FALSE(help->isVisible());
        // The mouse over the pattern box opens nothing over it.
        QTest::mouseMove(editor->PatternBox());
        EXPECT_FALSE(help->isVisible());
        ClickOn(editor->PatternHelpButton());
        // Lets pending layout and show events run, so the position and size read below are the
        // final ones.
        QCoreApplication::processEvents();
        ASSERT_TRUE(help->isVisible());
        EXPECT_TRUE(help->toPlainText().contains("The following format specifiers are supported:"));
        // Below the pattern box, inside the dialog, and on no control.
        const QRect helpRect(help->mapTo(dialog, QPoint(0, 0)), help->size());
        // Compares the top of the help with the bottom edge of the pattern box, both in dialog
        // coordinates. Touching is allowed, overlapping is not.
        EXPECT_GE(helpRect.top(), editor->PatternBox()->mapTo(dialog, QPoint(0, editor->PatternBox()->height())).y());
        EXPECT_TRUE(dialog->rect().contains(helpRect));
        for (const auto &[name, rect] : ControlRects(*dialog, help))
            EXPECT_FALSE(rect.intersects(helpRect)) << name.toStdString();
        // The pattern box still opens its list.
        editor->PatternBox()->showPopup();
        EXPECT_TRUE(editor->PatternBox()->view()->isVisible());
        editor->PatternBox()->hidePopup();
        // The same button closes the help again.
        ClickOn(editor->PatternHelpButton());
        EXPECT_FALSE(help->isVisible());
    }
}

TEST(HistoryComboBoxTest, FocusAddsANewTextAsFirstItemOnce)
{
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *history = new HistoryComboBox(&window);
    window.show();
    history->addItem("/old");
    history->setCurrentText("/new");
    // The event is sent straight to the combo box, so the test doesn't depend on the window system
    // granting focus to the window.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(history, &focusIn);
    // The second focus event finds "/new" already in the list and must not add it again: the count
    // stays at 2, "/new" before "/old".
    QCoreApplication::sendEvent(history, &focusIn);
    ASSERT_EQ(history->count(), 2);
    EXPECT_EQ(history->itemText(0), "/new");
    EXPECT_EQ(history->currentText(), "/new");
    first->setFocus();
}

} // namespace
