#pragma once

#include <QString>
#include <QStringList>

class ManualList;

// What the "Add Sub-Folders" dialog answered.
struct FolderChoice
{
    QString folder;
    QString masks; // as typed
    QString excludeWords;
    bool includeSubFolders = false;
    QString destination;
};

// The questions that adding sources asks the user; the window answers them
// with its dialogs, tests with fixed answers.
class SourceQuestions
{
public:
    virtual ~SourceQuestions() = default;
    // The files of the Add Files dialog, in its order; empty when cancelled.
    virtual QStringList AskFiles() = 0;
    // "Add Sub-Folders", opened on folder (empty for Add Folders); false when cancelled.
    virtual bool AskFolder(const QString &folder, FolderChoice &choice) = 0;
    // "Add Sub-Folders" showing a folder row's choice, to change it; false when cancelled.
    virtual bool AskEditedFolder(FolderChoice &choice) = 0;
    // "Set Destination File Path", showing destination unless it is empty;
    // false when cancelled.
    virtual bool AskDestination(QString &destination) = 0;
    virtual void ShowErrors(const QStringList &messages) = 0;
};

// Add Files, Add Folders and drops onto the manual list.
class ManualSources
{
public:
    ManualSources(ManualList &list, SourceQuestions &questions);

    void AddFiles();
    void AddFolders();
    // Each dialog is asked at most once per drop, and its answer applies to
    // every dropped path of its kind; Cancel ends the drop.
    void DropPaths(const QStringList &paths);
    // A row's own dialog, showing the row: the destination of a file, the
    // whole choice of a folder; the row takes what it answers.
    void EditRow(int row);

    // A folder's masks as the list keeps them: ";" and "," become line breaks.
    static QString MasksOnSeparateLines(const QString &maskText);
    // The other way round, as the dialog's mask box shows them.
    static QString MasksOnOneLine(const QString &masks);

private:
    ManualList &m_list;
    SourceQuestions &m_questions;
};
