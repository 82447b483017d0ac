/*
 * Runs the main window once per listed language and checks that its visible texts change from
 * English and still fit. A first pass over the tabs gathers the English texts into a map keyed by
 * widget and part, then the language is switched and a second pass gathers the same keys again.
 * Comparing the two maps finds untranslated texts, and the second map also drives the width
 * checks. The keys hold widget addresses, so the comparison relies on the switch retexting the
 * existing widgets rather than creating new ones.
 */
#include "tests/app/gui/mainwindowfixture.h"

#include "app/gui/mainwindow/languagemenu.h"
#include "app/gui/watch/folderwatchertab.h"
#include "app/gui/widgets/elidedlabel.h"
#include "productversion.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <map>

namespace {

// A text the window shows, and where: the widget, and which of its texts.
struct ShownText
{
    QWidget *widget;
    QString text;
};
using ShownTexts = std::map<QString, ShownText>;

// The address, in hex, keeps apart widgets that share a name or have none. The part goes last,
// after a space, because the header check reads the column number back from the end of the key.
QString Where(const QWidget *widget, const QString &part)
{
    const QString name = widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    return QString("%1@%2 %3").arg(name).arg(quintptr(widget), 0, 16).arg(part);
}

void Add(ShownTexts &texts, QWidget *widget, const QString &part, const QString &text)
{
    // Line breaks become spaces so that each failure stays on one line of the report.
    if (!text.isEmpty())
        texts[Where(widget, part)] = {widget, QString(text).replace('\n', ' ')};
}

// Every text of the visible widgets of the window, on each of its tabs.
ShownTexts TextsOf(MainWindow &window)
{
    ShownTexts texts;
    for (int tab = 0; tab < window.Tabs().count(); ++tab) {
        // Only the current tab's widgets count as visible, so each tab has to be opened in turn. A
        // widget seen on several tabs keeps one entry, the last one read.
        window.Tabs().setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QWidget *widget : window.findChildren<QWidget *>()) {
            if (!widget->isVisible())
                continue;
            if (auto *label = qobject_cast<QLabel *>(widget))
                Add(texts, widget, "text", label->text());
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                Add(texts, widget, "text", button->text());
            if (auto *group = qobject_cast<QGroupBox *>(widget))
                Add(texts, widget, "title", group->title());
            if (auto *bar = qobject_cast<QTabBar *>(widget)) {
                for (int i = 0; i < bar->count(); ++i)
                    Add(texts, widget, QString("tab %1").arg(i), bar->tabText(i));
            }
            if (auto *header = qobject_cast<QHeaderView *>(widget)) {
                for (int i = 0; i < header->count(); ++i)
                    Add(texts, widget, QString("column %1").arg(i),
                        header->model()->headerData(i, Qt::Horizontal).toString());
            }
            if (auto *menus = qobject_cast<QMenuBar *>(widget)) {
                for (int i = 0; i < menus->actions().size(); ++i)
                    Add(texts, widget, QString("menu %1").arg(i), menus->actions().at(i)->text());
            }
        }
    }
    window.Tabs().setCurrentIndex(0);
    return texts;
}

// The texts that stay as they are in every language: the product, numbers,
// paths and the format names.
bool SameInEveryLanguage(const QString &text)
{
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{2,}"));
    // Without two ASCII letters in a row there is no word to translate: "3 / 12" passes here,
    // while "Add" does not.
    return !text.contains(letters) || text.startsWith(PRODUCT_NAME) || text.startsWith('/') || text.contains('=');
}

struct Language
{
    // Selects the language and also becomes the suffix of the test's name.
    const char *code;
    // Words the language writes as English does.
    QStringList sameWords;
};

class WindowLanguageTest : public MainWindowTest, public ::testing::WithParamInterface<Language>
{
};

TEST_P(WindowLanguageTest, EveryVisibleTextIsTranslatedAndShownWhole)
{
    // A row in the list and a running watch, so that their texts show too.
    QString error;
    ASSERT_TRUE(m_core.List().AddSourceToList(m_folder.Write("a.doc", "a"), true, false, "", "", "Same File Path",
                                              &error));
    ASSERT_TRUE(QDir().mkpath(m_folder.Path() + "w"));
    AddWatches({"w"});
    m_core.StartWatches();
    // The awaited status is English, so this must come before the language switch.
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_window->Watcher().StatusPanel()->FullText() == "watching"; }, 10000));
    QCoreApplication::processEvents();
    const ShownTexts english = TextsOf(*m_window);
    // Guards against a pass on an almost empty map, where the loops below would find nothing to
    // report.
    ASSERT_GT(english.size(), 40u);

    m_window->Languages().ChooseLanguage(GetParam().code);
    QCoreApplication::processEvents();
    const ShownTexts translated = TextsOf(*m_window);
    QStringList untranslated;
    for (const auto &[where, shown] : english) {
        if (SameInEveryLanguage(shown.text) || GetParam().sameWords.contains(shown.text))
            continue;
        // A key missing from the second pass is not reported, only a text that is there and
        // unchanged.
        const auto now = translated.find(where);
        if (now != translated.end() && now->second.text == shown.text)
            untranslated << where + ": " + shown.text;
    }
    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join('\n').toStdString();

    // Nothing is cut: labels and buttons as wide as their text, each
    // column header's text within its column, and every tool bar button
    // on its bar, none behind the bar's extension button.
    QStringList cut;
    for (const auto &[where, shown] : translated) {
        QWidget *widget = shown.widget;
        if (qobject_cast<ElidedLabel *>(widget))
            continue;
        // Widgets on the other tabs are hidden by now, but keep the width they got when their tab
        // was last shown.
        if ((qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget))
            && widget->width() < widget->sizeHint().width())
            cut << QString("%1: %2 is %3 of %4 px").arg(where, shown.text).arg(widget->width())
                       .arg(widget->sizeHint().width());
        if (auto *header = qobject_cast<QHeaderView *>(widget); header && where.contains("column")) {
            // Where the style draws the section's text.
            QStyleOptionHeader section;
            section.initFrom(header);
            // The key's last word is the column number: "column 3" measures section 3.
            section.rect = QRect(0, 0, header->sectionSize(where.section(' ', -1).toInt()), header->height());
            section.text = shown.text;
            // The style keeps margins for itself, so a 95 px text can be cut in a 100 px section.
            const int room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &section, header).width();
            if (room < header->fontMetrics().horizontalAdvance(shown.text))
                cut << QString("%1: %2 in %3 px").arg(where, shown.text).arg(room);
        }
    }
    for (QToolBar *bar : m_window->findChildren<QToolBar *>()) {
        auto *extension = bar->findChild<QToolButton *>("qt_toolbar_ext_button");
        // A bar is laid out only while it shows, so the extension button is checked on each tab.
        for (int tab = 0; tab < m_window->Tabs().count(); ++tab) {
            m_window->Tabs().setCurrentIndex(tab);
            QCoreApplication::processEvents();
            if (bar->isVisible() && extension && extension->isVisible())
                cut << bar->objectName() + " hides buttons behind its extension";
        }
    }
    m_window->Tabs().setCurrentIndex(0);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    // The ASSERTs all come before the switch, so a failing one cannot skip this return to English.
    m_window->Languages().ChooseLanguage("en");
}

// The last argument names each run by its code, which must hold only characters GoogleTest accepts
// in a test name.
INSTANTIATE_TEST_SUITE_P(GermanAndFrench, WindowLanguageTest,
                         ::testing::Values(Language{"de", {"Status"}}, Language{"fr", {"Type"}}),
                         [](const ::testing::TestParamInfo<Language> &info) { return std::string(info.param.code); });

} // namespace
