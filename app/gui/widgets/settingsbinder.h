#pragma once

#include "postscript/settings/choicelist.h"
#include "postscript/settings/settinglimits.h"
#include "support/text/settingwords.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

// Binds controls to values that the core's settings own. An edit writes its
// value at once; Load() shows the values again and applies every visibility
// rule (after a default action, or when the dialog opens); Retranslate()
// sets every caption anew after a language change.
class SettingsBinder : public QObject
{
    Q_OBJECT
public:
    explicit SettingsBinder(QWidget *owner);

    // A list control: plain, or editable, where a typed text is the value.
    QComboBox *Choice(ChoiceList &list, const QString &objectName, bool editable = false);
    // An editable list without items: only its text counts.
    QComboBox *FreeText(QString &text, const QString &objectName);
    // A plain list of a vocabulary's words, bound to a value of it.
    template <typename Value, std::size_t Count>
    QComboBox *Word(Value &target, const SettingWords<Value, Count> &words, const QString &objectName)
    {
        return IndexChoice(
            SettingWordList(words), [&target, &words] { return SettingWordList(words).indexOf(SettingWord(words, target)); },
            [&target, &words](int index) { target = words.at(std::size_t(index)).first; }, objectName);
    }
    QLineEdit *Text(QString &text, const QString &objectName);
    QSpinBox *Number(QString &text, NumberRange range, const QString &objectName);
    QSpinBox *Number(int &value, NumberRange range, const QString &objectName);
    QCheckBox *Check(bool &flag, const char *caption, const QString &objectName);
    // Checked while flag equals whenChecked; checking it sets flag to whenChecked.
    QRadioButton *Radio(bool &flag, bool whenChecked, const char *caption, const QString &objectName);

    QLabel *Label(const char *caption);
    QGroupBox *Group(const char *caption, const QString &objectName);
    // A named action that resets values, and a button that runs it.
    QAction *Action(const QString &objectName, std::function<void()> run);
    QPushButton *ActionButton(const char *caption, const QString &actionName, std::function<void()> run);

    // Runs on every Load(), for what shows a value without editing it.
    void Shows(std::function<void()> show) { Loader(std::move(show)); }
    // A caption computed from translated texts, set now and after each language change.
    void Translated(std::function<void()> apply);
    // The widget is shown exactly while the rule holds, from the next Load() on.
    void VisibleWhen(QWidget *widget, std::function<bool()> rule);

    void Load();
    void Retranslate();

private:
    QComboBox *IndexChoice(const QStringList &items, std::function<qsizetype()> index, std::function<void(int)> choose,
                           const QString &objectName);
    // Registers what Load() does for one control and runs it once.
    void Loader(std::function<void()> load);
    template <typename Target>
    QSpinBox *NumberField(Target &target, NumberRange range, const QString &objectName);
    // Runs an edit's write unless the change came from Load().
    void Edited(const std::function<void()> &write);

    QWidget *m_owner;
    bool m_loading = false;
    std::vector<std::function<void()>> m_loaders;
    std::vector<std::function<void()>> m_visibility;
    std::vector<std::function<void()>> m_captions;
};
