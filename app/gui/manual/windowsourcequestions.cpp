/*
 * Answers the questions asked while sources are added, by running a modal dialog and copying its
 * boxes into the caller's variables. A cancelled dialog returns false, or an empty list for files,
 * and leaves those variables as they were. The folder and destination dialogs belong to the caller
 * and live on between questions, so what is not preset shows its last value.
 */
#include "app/gui/manual/windowsourcequestions.h"

#include "app/gui/mainwindow/dialogmessages.h"
#include "app/gui/manual/selectfolderdialog.h"
#include "app/gui/manual/setdestpathdialog.h"
#include "app/gui/widgets/filemasks.h"

#include <QFileDialog>

WindowSourceQuestions::WindowSourceQuestions(QWidget *owner, SelectFolderDialog &folderDialog,
                                             SetDestPathDialog &destinationDialog)
    : m_owner(owner)
    , m_folderDialog(folderDialog)
    , m_destinationDialog(destinationDialog)
{
}

QStringList WindowSourceQuestions::AskFiles()
{
    QFileDialog dialog(m_owner);
    dialog.setObjectName("OpenDialogFile");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(AddFilesDialogFilters());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

bool WindowSourceQuestions::AskFolder(const QString &folder, FolderChoice &choice)
{
    // An empty folder means no suggestion: the box then keeps the path of its last use. The other
    // boxes are kept in both cases.
    if (!folder.isEmpty())
        m_folderDialog.SetSourcePath(folder);
    return AskFolderDialog(choice);
}

bool WindowSourceQuestions::AskEditedFolder(FolderChoice &choice)
{
    // Editing overwrites every box, so nothing left from an earlier use mixes into the edited
    // entry.
    m_folderDialog.SetChoice(choice.folder, choice.masks, choice.excludeWords, choice.includeSubFolders,
                             choice.destination);
    return AskFolderDialog(choice);
}

bool WindowSourceQuestions::AskFolderDialog(FolderChoice &choice)
{
    if (m_folderDialog.exec() != QDialog::Accepted)
        return false;
    choice.folder = m_folderDialog.SourcePath();
    choice.masks = m_folderDialog.FileMasks();
    choice.excludeWords = m_folderDialog.ExcludeWords();
    choice.includeSubFolders = m_folderDialog.IncludeSubFolders();
    choice.destination = m_folderDialog.GetDestinationText();
    return true;
}

bool WindowSourceQuestions::AskDestination(QString &destination)
{
    // The parameter works both ways: text passed in is the preset, and after OK it holds the
    // answer.
    if (!destination.isEmpty())
        m_destinationDialog.SetDestinationText(destination);
    if (m_destinationDialog.exec() != QDialog::Accepted)
        return false;
    destination = m_destinationDialog.GetDestinationText();
    return true;
}

void WindowSourceQuestions::ShowErrors(const QStringList &messages)
{
    ShowErrorMessages(m_owner, messages);
}
