/*
 * Runs one kept dialog for both adding and editing a watch. The two differ in the caption and in
 * whether the boxes are first filled from the record.
 */
#include "app/gui/watch/watchquestions.h"

#include "app/gui/mainwindow/dialogmessages.h"
#include "app/gui/watch/setwatchdialog.h"
#include "support/translation/translation.h"

WindowWatchQuestions::WindowWatchQuestions(QWidget *owner, SetWatchDialog &dialog)
    : m_owner(owner)
    , m_dialog(dialog)
{
}

bool WindowWatchQuestions::AskNewWatch(WatchRecord &record)
{
    return Ask(Tr("Add Watch"), record);
}

bool WindowWatchQuestions::AskEditedWatch(WatchRecord &record)
{
    m_dialog.SetRecord(record);
    return Ask(Tr("Edit Watch"), record);
}

bool WindowWatchQuestions::Ask(const QString &caption, WatchRecord &record)
{
    m_dialog.setWindowTitle(caption);
    if (m_dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after acceptance, so a cancelled dialog leaves the caller's record as it was.
    record = m_dialog.Record();
    return true;
}

void WindowWatchQuestions::ShowError(const QString &message)
{
    ShowErrorMessages(m_owner, {message});
}
