#pragma once

#include <QMenu>

class QActionGroup;
class Settings;

// "Change GUI Language": English and every language of the catalogue
// folder, as radio items; shown only when there is a choice. Choosing one
// switches every window's texts at once and stores the choice.
class LanguageMenu : public QMenu
{
    Q_OBJECT
public:
    LanguageMenu(Settings &settings, QWidget *parent = nullptr);

    void ChooseLanguage(const QString &code);
    // The code of the checked item.
    QString CheckedLanguage() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void RetranslateUi();

    Settings &m_settings;
    QActionGroup *m_group;
};
