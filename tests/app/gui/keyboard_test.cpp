#include "app/gui/manual/selectfolderdialog.h"
#include "app/gui/manual/setdestpathdialog.h"
#include "app/gui/watch/setwatchdialog.h"
#include "app/gui/widgets/destinationeditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// A control by its object name, a dialog button by its text.
QString NameOf(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(none)");
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text().remove('&');
    return QString::fromLatin1(widget->metaObject()->className());
}

// The controls Tab reaches from the dialog's first focus, once round.
QStringList TabWalk(QDialog &dialog, int steps)
{
    dialog.show();
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QStringList names{NameOf(QApplication::focusWidget())};
    for (int step = 1; step < steps; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << NameOf(QApplication::focusWidget());
    }
    return names;
}

struct TabOrderCase
{
    const char *dialog;
    std::function<std::unique_ptr<QDialog>()> make;
    QStringList order;
};

TEST(DialogKeyboardTest, TabReachesEveryControlInVisualOrder)
{
    // After the sub-folder choice: both destination choices, the folder box,
    // its browse button, the same-tree box, the pattern box and its help.
    const QStringList destination{"RadioButtonSourceFilePath", "RadioButtonAppointedFilePath", "EditDestPath",
                                  "BitBtnDestPath", "CheckBoxSameTree", "ComboBoxSpecialDestFileName",
                                  "ButtonDestFileNameHelp"};
    const QStringList folderRows{"EditSourcePath", "BitBtnSourcePath", "ComboBoxFileExt", "ComboBoxExcludeWords",
                                 "RadioButtonNoSub", "RadioButtonYesSub"};
    const TabOrderCase cases[] = {
        {"Add Sub-Folders", [] { return std::make_unique<SelectFolderDialog>(); },
         folderRows + destination + QStringList{"OK", "Cancel"}},
        {"Add Watch",
         [] {
             auto dialog = std::make_unique<SetWatchDialog>();
             // A Ghostscript format shows its setting button.
             dialog->SetFormatChoices({{"0=Word Document (*.doc)", "0", ".doc"}, {"-6=PNG (*.png)", "-6", ".png"}}, 1);
             return std::unique_ptr<QDialog>(std::move(dialog));
         },
         QStringList{"EditSourcePath", "BitBtnSourcePath", "ComboBoxFileFilter", "ComboBoxExcludeWords",
                     "RadioButtonNoSub", "RadioButtonYesSub", "ComboBoxDestFormat", "ButtonFormatSetting"}
             + destination + QStringList{"OK", "Cancel"}},
        {"Set Destination File Path", [] { return std::make_unique<SetDestPathDialog>(); },
         QStringList{"RadioButtonSourceFilePath", "RadioButtonAppointedFilePath", "EditDestPath", "BitBtnDestPath",
                     "ComboBoxSpecialDestFileName", "ButtonDestFileNameHelp", "OK", "Cancel"}},
    };
    for (const TabOrderCase &c : cases) {
        SCOPED_TRACE(c.dialog);
        std::unique_ptr<QDialog> dialog = c.make();
        // A folder destination, so that the folder controls are enabled.
        dialog->findChild<DestinationEditor *>()->SetDestinationText("/out");
        // Once round and back to the first control.
        const QStringList walked = TabWalk(*dialog, int(c.order.size()) + 1);
        EXPECT_EQ(walked.join(", ").toStdString(), (c.order + c.order.mid(0, 1)).join(", ").toStdString());
    }
}

} // namespace
