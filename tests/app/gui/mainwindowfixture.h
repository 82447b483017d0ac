#pragma once

#include "app/gui/mainwindow/mainwindow.h"
#include "app/gui/manual/manuallistview.h"
#include "app/gui/manual/manualsources.h"
#include "app/gui/manual/manualtab.h"
#include "app/start/applicationcore.h"
#include "support/translation/translation.h"
#include "tests/common/scratchfolder.h"

#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

// The window on the offscreen display with fixed answers to its dialogs,
// shared by the window's test files.

// Readable failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// Fixed answers to the dialogs, counting how often each was asked.
class FixedQuestions : public SourceQuestions
{
public:
    QStringList AskFiles() override { return files; }
    bool AskFolder(const QString &folder, FolderChoice &choice) override
    {
        ++folderAsked;
        askedFolder = folder;
        choice = folderChoice;
        return folderAnswer;
    }
    bool AskEditedFolder(FolderChoice &choice) override
    {
        editedFolder = choice;
        choice = folderChoice;
        return folderAnswer;
    }
    bool AskDestination(QString &destination) override
    {
        ++destinationAsked;
        shownDestination = destination;
        destination = destinationChoice;
        return destinationAnswer;
    }
    void ShowErrors(const QStringList &messages) override { errors << messages; }

    QStringList files;
    FolderChoice folderChoice{QString(), "*.doc", "old", true, "/out"};
    bool folderAnswer = true;
    QString destinationChoice = "Same File Path";
    bool destinationAnswer = true;
    int folderAsked = 0;
    int destinationAsked = 0;
    QString askedFolder;
    FolderChoice editedFolder;
    QString shownDestination;
    QStringList errors;
};

class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest()
    {
        InitTranslation(QStringLiteral(QARVO_PROGRAM_DIR "/locale"));
        // Whatever an earlier run left in the settings, the window starts in English.
        m_core.AppSettings().SetLanguage("en");
        SetInterfaceLanguage("en");
        m_core.Formats().Build("16.0", {}, "-1");
        // Whatever watches an earlier run left, the window starts without any.
        RemoveAllWatches();
        m_window = std::make_unique<MainWindow>(m_core);
        m_window->SetSourceQuestions(&m_questions);
        // Clicks and drops reach a window on screen (the offscreen one).
        m_window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // A command that opens dialogs runs once the event loop is back.
    static void Run(QAction *command)
    {
        command->trigger();
        QCoreApplication::processEvents();
    }

    ~MainWindowTest() override { RemoveAllWatches(); }

    void RemoveAllWatches()
    {
        QList<int> rows;
        for (int row = 0; row < m_core.Watches().Count(); ++row)
            rows << row;
        m_core.Watches().Remove(rows);
    }
    void AddWatches(const QStringList &folders)
    {
        for (const QString &folder : folders)
            m_core.Watches().AddWatchRow({true, m_folder.Path() + folder, "Same File Path", "*.doc", "No", "-1"});
    }

    ManualTab &Tab() const { return m_window->Manual(); }
    ManualListView *View() const { return Tab().ListView(); }
    QString Status() const { return Tab().TotalsPanel()->text(); }

    void Drop(const QStringList &paths)
    {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        QMimeData data;
        data.setUrls(urls);
        // As a file manager drags: entering makes the list the drop's target.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(View()->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(View()->viewport(), &drop);
        // The dialogs come once the drop is released.
        QCoreApplication::processEvents();
    }

    QStringList Sources()
    {
        QStringList sources;
        for (const ManualListRow &row : m_core.List().Rows())
            sources << QFileInfo(row.sourcePath).fileName();
        return sources;
    }

    ScratchFolder m_folder;
    ApplicationCore m_core;
    FixedQuestions m_questions;
    std::unique_ptr<MainWindow> m_window;
};
