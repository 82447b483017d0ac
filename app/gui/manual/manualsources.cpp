/*
 * Carries the user's answers to the manual list: each command asks through SourceQuestions,
 * changes the list and then reports what went wrong through ShowErrors. Masks change form on the
 * way, on one line in the dialogs and one per line in the list. Both references are kept, so the
 * list and the questions must outlive this object.
 */
#include "app/gui/manual/manualsources.h"

#include "core/state/manuallist.h"

#include <QFileInfo>
#include <optional>

ManualSources::ManualSources(ManualList &list, SourceQuestions &questions)
    : m_list(list)
    , m_questions(questions)
{
}

// "*.doc;*.rtf,*.txt" becomes three lines; MasksOnOneLine brings them back with ";" in place of
// the comma.
QString ManualSources::MasksOnSeparateLines(const QString &maskText)
{
    return QString(maskText).replace(';', QStringLiteral("\r\n")).replace(',', QStringLiteral("\r\n"));
}

QString ManualSources::MasksOnOneLine(const QString &masks)
{
    return QString(masks).replace(QStringLiteral("\r\n"), QStringLiteral(";"));
}

void ManualSources::AddFiles()
{
    const QStringList files = m_questions.AskFiles();
    QString destination;
    if (files.isEmpty() || !m_questions.AskDestination(destination))
        return;
    QStringList errors;
    m_list.AddFilesToList(files, destination, &errors);
    // The list may be empty here, and likewise at the end of DropPaths, so an implementation has
    // to cope with that.
    m_questions.ShowErrors(errors);
}

void ManualSources::AddFolders()
{
    FolderChoice choice;
    if (!m_questions.AskFolder(QString(), choice))
        return;
    QString error;
    if (!m_list.AddSourceToList(choice.folder, true, choice.includeSubFolders, choice.excludeWords,
                                MasksOnSeparateLines(choice.masks), choice.destination, &error)
        && !error.isEmpty())
        m_questions.ShowErrors({error});
}

void ManualSources::DropPaths(const QStringList &paths)
{
    std::optional<FolderChoice> folderChoice;
    std::optional<QString> fileDestination;
    QStringList files;
    QStringList errors;
    // Files are gathered and added in one step, folders as they come; the
    // rows keep the drop's order.
    const auto addGatheredFiles = [&] {
        // A path enters files only after fileDestination is set, so a non-empty list means there
        // is a destination to read.
        if (!files.isEmpty())
            m_list.AddFilesToList(files, *fileDestination, &errors);
        files.clear();
    };
    // Dropping files a and b, folder F and file c asks for a destination at a and for the folder
    // choice at F, then adds a and b, F, and after the loop c.
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir()) {
            if (!folderChoice) {
                FolderChoice choice;
                if (!m_questions.AskFolder(path, choice))
                    break;
                folderChoice = choice;
            }
            addGatheredFiles();
            QString error;
            if (!m_list.AddSourceToList(path, true, folderChoice->includeSubFolders, folderChoice->excludeWords,
                                        MasksOnSeparateLines(folderChoice->masks), folderChoice->destination,
                                        &error)
                && !error.isEmpty())
                errors << error;
        } else {
            if (!fileDestination) {
                QString destination;
                // Cancel leaves the loop, not the method: rows already added stay, and files
                // gathered so far are still added below.
                if (!m_questions.AskDestination(destination))
                    break;
                fileDestination = destination;
            }
            files << path;
        }
    }
    addGatheredFiles();
    m_questions.ShowErrors(errors);
}

void ManualSources::EditRow(int row)
{
    if (row < 0 || row >= m_list.Rows().size())
        return;
    // A copy, because ReplaceSource changes the row it was read from.
    const ManualListRow current = m_list.Rows().at(row);
    QString error;
    if (current.isFolder) {
        FolderChoice choice{current.sourcePath, MasksOnOneLine(ManualList::RuleMasks(current.subFolderRule)),
                            ManualList::RuleExcludeWords(current.subFolderRule),
                            ManualList::RuleIncludesSubFolders(current.subFolderRule), current.destinationText};
        if (!m_questions.AskEditedFolder(choice))
            return;
        m_list.ReplaceSource(row, choice.folder, choice.includeSubFolders, choice.excludeWords,
                             MasksOnSeparateLines(choice.masks), choice.destination, &error);
    } else {
        QString destination = current.destinationText;
        if (!m_questions.AskDestination(destination))
            return;
        // For a file row the sub-folder flag is off and the exclude words and masks go in empty;
        // only the destination can change.
        m_list.ReplaceSource(row, current.sourcePath, false, QString(), QString(), destination, &error);
    }
    if (!error.isEmpty())
        m_questions.ShowErrors({error});
}
