/*
 * Declares the dialog-based answers to the questions about manual sources, working on dialogs it
 * refers to but does not own.
 */
#pragma once

#include "app/gui/manual/manualsources.h"

class QWidget;
class SelectFolderDialog;
class SetDestPathDialog;

// The window's answers to adding sources: its file dialog and its two kept dialogs.
class WindowSourceQuestions : public SourceQuestions
{
public:
    WindowSourceQuestions(QWidget *owner, SelectFolderDialog &folderDialog, SetDestPathDialog &destinationDialog);

    QStringList AskFiles() override;
    bool AskFolder(const QString &folder, FolderChoice &choice) override;
    bool AskEditedFolder(FolderChoice &choice) override;
    bool AskDestination(QString &destination) override;
    void ShowErrors(const QStringList &messages) override;

private:
    // Shared end of both folder questions: runs the dialog as already filled and writes the choice
    // only after OK.
    bool AskFolderDialog(FolderChoice &choice);

    QWidget *m_owner;
    // Held by reference, so both dialogs must outlive this object.
    SelectFolderDialog &m_folderDialog;
    SetDestPathDialog &m_destinationDialog;
};
