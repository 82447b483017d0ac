#pragma once

#include "watch/watcherini.h"

class QWidget;
class SetWatchDialog;

// The questions that the watch commands ask the user; the window answers
// them with the watch dialog, tests with fixed answers.
class WatchQuestions
{
public:
    virtual ~WatchQuestions() = default;
    // "Add Watch": the boxes as the dialog's last use left them; false when cancelled.
    virtual bool AskNewWatch(WatchRecord &record) = 0;
    // "Edit Watch", filled from the watch; false when cancelled.
    virtual bool AskEditedWatch(WatchRecord &record) = 0;
    virtual void ShowError(const QString &message) = 0;
};

// The window's answers: the kept watch dialog and an "Error" box.
class WindowWatchQuestions : public WatchQuestions
{
public:
    WindowWatchQuestions(QWidget *owner, SetWatchDialog &dialog);

    bool AskNewWatch(WatchRecord &record) override;
    bool AskEditedWatch(WatchRecord &record) override;
    void ShowError(const QString &message) override;

private:
    bool Ask(const QString &caption, WatchRecord &record);

    QWidget *m_owner;
    SetWatchDialog &m_dialog;
};
