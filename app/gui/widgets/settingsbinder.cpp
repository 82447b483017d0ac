/*
 * Makes form controls and ties each to a value through two closures: a loader that shows the
 * value, and a signal handler that hands the user's change to Edited. Edited writes the value and
 * then runs Load, so controls that depend on the same value follow at once. While loaders run,
 * m_loading is set and the signals they cause write nothing. The closures hold plain references
 * and pointers, so bound values and controls must live as long as the binder may call them.
 * Controls come back without a parent, and the caller has to place them.
 */
#include "app/gui/widgets/settingsbinder.h"

#include "support/translation/translation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <utility>

namespace {
// Gives the items in the order shown, so that comparing the result with a list also notices a
// changed order.
QStringList ItemsOf(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Only changed texts are set, so that a reload leaves the cursor of the field being typed in alone.
void ShowText(QComboBox *combo, const QString &text)
{
    if (combo->currentText() != text)
        combo->setCurrentText(text);
}

// Number fields hold a number, or its text where the settings keep one.
int NumberOf(const QString &text) { return text.toInt(); }
// These overloads let NumberField serve both kinds of target. Text that is no number reads as 0,
// which the spin box then moves into its range, while the setting keeps its text until the field
// is edited.
int NumberOf(int number) { return number; }
void Assign(QString &text, int number) { text = QString::number(number); }
void Assign(int &target, int number) { target = number; }
} // namespace

SettingsBinder::SettingsBinder(QWidget *owner)
    : QObject(owner)
    , m_owner(owner)
{
}

// The first run happens under the guard as well. A load function must not register another one,
// because growing the vector would move the function that is running.
void SettingsBinder::Loader(std::function<void()> load)
{
    m_loaders.push_back(std::move(load));
    const bool wasLoading = std::exchange(m_loading, true);
    m_loaders.back()();
    m_loading = wasLoading;
}

// The write runs before this returns, which is why callers may capture a signal's arguments by
// reference.
void SettingsBinder::Edited(const std::function<void()> &write)
{
    if (m_loading)
        return;
    write();
    Load();
}

void SettingsBinder::Load()
{
    // A rule may load again while a load runs (a list's change while its items are set).
    const bool wasLoading = std::exchange(m_loading, true);
    for (const auto &load : m_loaders)
        load();
    // Rules come after all loaders, so a rule that looks at a control finds its new state.
    for (const auto &rule : m_visibility)
        rule();
    // Putting back the earlier value, not false, keeps the guard up when a nested load ends inside
    // an outer one; otherwise the outer load's remaining changes would count as edits.
    m_loading = wasLoading;
}

void SettingsBinder::Retranslate()
{
    for (const auto &apply : m_captions)
        apply();
}

void SettingsBinder::Translated(std::function<void()> apply)
{
    // Stored first and then run, so the caption has its text now and again at each Retranslate.
    m_captions.push_back(std::move(apply));
    m_captions.back()();
}

QComboBox *SettingsBinder::Choice(ChoiceList &list, const QString &objectName, bool editable)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    Loader([combo, &list] {
        // The watermark's font list grows and is reset, so its items are loaded too.
        if (ItemsOf(combo) != list.items) {
            // Clearing changes the current text to empty; without the guard that would be written
            // over list.text before it is shown again below.
            combo->clear();
            combo->addItems(list.items);
        }
        if (combo->isEditable())
            ShowText(combo, list.text);
        else
            combo->setCurrentIndex(list.Index());
    });
    // Plain and editable lists both report the text, so an edit stores the text and not the
    // position.
    connect(combo, &QComboBox::currentTextChanged, this,
            [this, &list](const QString &text) { Edited([&list, &text] { list.text = text; }); });
    return combo;
}

QComboBox *SettingsBinder::IndexChoice(const QStringList &items, std::function<qsizetype()> index,
                                       std::function<void(int)> choose, const QString &objectName)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    // Filled before the signal is connected: adding items to an empty list selects entry 0, which
    // would otherwise count as a choice.
    combo->addItems(items);
    Loader([combo, index = std::move(index)] { combo->setCurrentIndex(int(index())); });
    connect(combo, &QComboBox::currentIndexChanged, this, [this, choose = std::move(choose)](int chosen) {
        // Index -1 means that nothing is selected, and the choose function Word passes has no
        // entry to take for it.
        if (chosen >= 0)
            Edited([&choose, chosen] { choose(chosen); });
    });
    return combo;
}

QComboBox *SettingsBinder::FreeText(QString &text, const QString &objectName)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    Loader([combo, &text] { ShowText(combo, text); });
    connect(combo, &QComboBox::currentTextChanged, this,
            [this, &text](const QString &typed) { Edited([&text, &typed] { text = typed; }); });
    return combo;
}

QLineEdit *SettingsBinder::Text(QString &text, const QString &objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    Loader([edit, &text] {
        // Each typed character reloads this field too, and setText would move the cursor to the
        // end.
        if (edit->text() != text)
            edit->setText(text);
    });
    connect(edit, &QLineEdit::textEdited, this,
            [this, &text](const QString &typed) { Edited([&text, &typed] { text = typed; }); });
    return edit;
}

template <typename Target>
QSpinBox *SettingsBinder::NumberField(Target &target, NumberRange range, const QString &objectName)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(objectName);
    // The range must come before the first load: a new spin box reaches from 0 to 99, so a value
    // of 150 would be shown as 99.
    spin->setRange(range.minimum, range.maximum);
    Loader([spin, &target] { spin->setValue(NumberOf(target)); });
    connect(spin, &QSpinBox::valueChanged, this,
            [this, &target](int value) { Edited([&target, value] { Assign(target, value); }); });
    return spin;
}

QSpinBox *SettingsBinder::Number(QString &text, NumberRange range, const QString &objectName)
{
    return NumberField(text, range, objectName);
}

QSpinBox *SettingsBinder::Number(int &value, NumberRange range, const QString &objectName)
{
    return NumberField(value, range, objectName);
}

QCheckBox *SettingsBinder::Check(bool &flag, const char *caption, const QString &objectName)
{
    auto *box = new QCheckBox;
    box->setObjectName(objectName);
    // Only the pointer is kept for later language changes, so the caption should be a string
    // literal.
    Translated([box, caption] { box->setText(Tr(caption)); });
    Loader([box, &flag] { box->setChecked(flag); });
    connect(box, &QCheckBox::toggled, this, [this, &flag](bool checked) { Edited([&flag, checked] { flag = checked; }); });
    return box;
}

QRadioButton *SettingsBinder::Radio(bool &flag, bool whenChecked, const char *caption, const QString &objectName)
{
    auto *radio = new QRadioButton;
    radio->setObjectName(objectName);
    Translated([radio, caption] { radio->setText(Tr(caption)); });
    Loader([radio, &flag, whenChecked] { radio->setChecked(flag == whenChecked); });
    connect(radio, &QRadioButton::toggled, this, [this, &flag, whenChecked](bool checked) {
        // Switching within a pair sends one signal for the button that goes off and one for the
        // button that goes on; only the latter writes.
        if (checked)
            Edited([&flag, whenChecked] { flag = whenChecked; });
    });
    return radio;
}

QLabel *SettingsBinder::Label(const char *caption)
{
    auto *label = new QLabel;
    Translated([label, caption] { label->setText(Tr(caption)); });
    return label;
}

QGroupBox *SettingsBinder::Group(const char *caption, const QString &objectName)
{
    auto *group = new QGroupBox;
    group->setObjectName(objectName);
    Translated([group, caption] { group->setTitle(Tr(caption)); });
    return group;
}

QAction *SettingsBinder::Action(const QString &objectName, std::function<void()> run)
{
    // The owner widget is the parent, so it deletes the action with itself.
    auto *action = new QAction(m_owner);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        run();
        // The run function may change bound values directly, past Edited, so the controls are
        // brought up to date here.
        Load();
    });
    return action;
}

QPushButton *SettingsBinder::ActionButton(const char *caption, const QString &actionName, std::function<void()> run)
{
    QAction *action = Action(actionName, std::move(run));
    auto *button = new QPushButton;
    button->setObjectName("Button" + actionName);
    // Keeps Enter in a dialog from pressing this button by accident.
    button->setAutoDefault(false);
    Translated([button, action, caption] {
        button->setText(Tr(caption));
        action->setText(Tr(caption));
    });
    // The click goes through the action, so button and action share one path and the run function
    // is called once.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

void SettingsBinder::VisibleWhen(QWidget *widget, std::function<bool()> rule)
{
    // Not run now: a widget shown before it has a parent would become a window of its own.
    m_visibility.push_back([widget, rule = std::move(rule)] { widget->setVisible(rule()); });
}
