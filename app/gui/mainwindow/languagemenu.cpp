/*
 * Builds a radio menu of interface languages, English first, and applies the one chosen. Each item
 * keeps its language code as action data, and that code, not the visible text, links the item to
 * the settings and the current language. A choice goes to the settings first and then to the
 * interface; the language change event that reaches the menu renews its texts.
 */
#include "app/gui/mainwindow/languagemenu.h"

#include "app/settings.h"
#include "support/translation/translation.h"

#include <QActionGroup>
#include <QEvent>

LanguageMenu::LanguageMenu(Settings &settings, QWidget *parent)
    : QMenu(parent)
    , m_settings(settings)
    , m_group(new QActionGroup(this))
{
    // The English item has to stay first, since RetranslateUi sets its text through
    // actions().first().
    QAction *english = addAction(QString());
    english->setData(QString::fromLatin1(kEnglishLanguageCode));
    for (const InterfaceLanguageChoice &choice : AvailableInterfaceLanguages())
        addAction(choice.name)->setData(choice.code);
    const QString current = InterfaceLanguage();
    for (QAction *action : actions()) {
        action->setCheckable(true);
        action->setChecked(action->data().toString() == current);
        action->setToolTip(action->data().toString());
        m_group->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { ChooseLanguage(action->data().toString()); });
    }
    menuAction()->setVisible(actions().size() > 1);
    RetranslateUi();
}

void LanguageMenu::ChooseLanguage(const QString &code)
{
    if (code.isEmpty())
        return;
    // A call from code has no click behind it, so the item is checked here. Checking emits
    // toggled, not triggered, so this method does not run again.
    for (QAction *action : actions()) {
        if (action->data().toString() == code) {
            action->setChecked(true);
            break;
        }
    }
    m_settings.SetLanguage(code);
    SetInterfaceLanguage(code);
}

QString LanguageMenu::CheckedLanguage() const
{
    // Empty when no item's code matched the current language.
    QAction *checked = m_group->checkedAction();
    return checked ? checked->data().toString() : QString();
}

void LanguageMenu::RetranslateUi()
{
    setTitle(tr("Change GUI Language"));
    actions().first()->setText(tr("English"));
    for (const InterfaceLanguageChoice &choice : AvailableInterfaceLanguages()) {
        for (QAction *action : actions()) {
            if (action->data().toString() == choice.code)
                action->setText(choice.name);
        }
    }
}

void LanguageMenu::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QMenu::changeEvent(event);
}
