// Large manual lists in the real main window: 10 000 files added by Add Files
// and by a drop, a folder of 10 000 files added as one row, a header click
// sorting 10 000 rows, and the resident memory with them. bench/window_list.sh
// runs it. Usage: qarvo_window_list_bench FOLDER_OF_FILES
#include "app/gui/mainwindow/mainactions.h"
#include "app/gui/mainwindow/mainwindow.h"
#include "app/gui/manual/manuallistview.h"
#include "app/gui/manual/manualsources.h"
#include "app/gui/manual/manualtab.h"
#include "app/start/applicationcore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

namespace {
// Every question answered at once: the files of the folder, the same destination.
class Answers : public SourceQuestions
{
public:
    // Stands in for the file dialog, so that triggering the action never waits for a user.
    QStringList AskFiles() override { return files; }
    bool AskFolder(const QString &folder, FolderChoice &choice) override
    {
        // With no folder given, the first file's folder is used: "/data/a.doc" without its last
        // section is "/data". That case needs at least one file in the list.
        choice = {folder.isEmpty() ? files.first().section('/', 0, -2) : folder, "*.doc", "", false,
                  "Same File Path"};
        return true;
    }
    bool AskDestination(QString &destination) override
    {
        destination = "Same File Path";
        return true;
    }
    void ShowErrors(const QStringList &) override {}
    QStringList files;
};

// Takes the number from a line such as "VmRSS:   81234 kB": six characters of label are cut, the
// spaces trimmed and the first word kept, giving 81234. Without such a line the result is -1.
long ResidentKilobytes()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// The time one step takes, with the events it leaves behind (painting the
// new rows) handled, as a user would wait for it.
template<typename Step> double Milliseconds(Step step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER_OF_FILES\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    Answers answers;
    // Full paths in name order; subfolders and their contents are left out.
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        answers.files << folder + '/' + name;

    ApplicationCore core;
    core.Formats().Build("16.0", {}, "-1");
    MainWindow window(core);
    // Set before the first action is triggered, since the actions ask through it. answers is
    // declared before the window and so outlives it.
    window.SetSourceQuestions(&answers);
    window.show();
    // Lets the window's first events be handled now, so that they count neither in the memory
    // baseline nor in the first timed step.
    QCoreApplication::processEvents();
    const long startKilobytes = ResidentKilobytes();
    ManualList &list = core.List();

    // trigger() sets off the action as a click in the menu would, so the time includes whatever
    // the window does around adding the rows.
    const double addFiles = Milliseconds([&] { window.Actions().addFiles->trigger(); });
    const int afterAdd = list.rowCount();
    // Read before the sorts and the drop, so the growth over the first reading comes from adding
    // the files.
    const long withRowsKilobytes = ResidentKilobytes();
    ManualListView *view = window.Manual().ListView();
    // Both sorts need the rows just added, so they run before the list is cleared. Sorting by size
    // first means that the sort by name does not simply find the order in which the files were
    // added.
    const double sortSize = Milliseconds([&] { view->SortByColumn(ManualList::Size); });
    const double sortName = Milliseconds([&] { view->SortByColumn(ManualList::SourceFile); });

    // The drop starts from an empty list, so its row count is its own and it does not meet the
    // same files already listed.
    list.Clear();
    QMimeData dropped;
    QList<QUrl> urls;
    for (const QString &file : answers.files)
        urls << QUrl::fromLocalFile(file);
    // Built outside the timed step, so making 10 000 URLs is not counted as part of the drop.
    dropped.setUrls(urls);
    const double drop = Milliseconds([&] {
        // A drop is preceded by an enter event in Qt, so both are sent in that order. They go to
        // the viewport, the widget in which a scrolling view receives its mouse and drag events.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        // sendEvent returns only after the event was handled, so events and data on the stack are
        // enough.
        QCoreApplication::sendEvent(view->viewport(), &event);
    });
    const int afterDrop = list.rowCount();

    list.Clear();
    // Goes through AskFolder above, which answers with a folder and a mask instead of a list of
    // files.
    const double addFolder = Milliseconds([&] { window.Actions().addFolders->trigger(); });
    const int afterFolder = list.rowCount();

    std::printf("files in the folder:          %d\n", int(answers.files.size()));
    std::printf("Add Files:                    %6d rows  %8.1f ms  (target under 1000 ms)\n", afterAdd, addFiles);
    std::printf("drop:                         %6d rows  %8.1f ms  (target under 1000 ms)\n", afterDrop, drop);
    std::printf("Add Folders on the folder:    %6d row   %8.1f ms\n", afterFolder, addFolder);
    std::printf("sort by Size (header click):  %6d rows  %8.1f ms  (target under 200 ms)\n", afterAdd, sortSize);
    std::printf("sort by Source File:          %6d rows  %8.1f ms  (target under 200 ms)\n", afterAdd, sortName);
    // Both readings come from the same process, so their difference is the growth while the files
    // were added; 81920 kB is 80 MB.
    std::printf("resident memory: %ld kB with the window, %ld kB with %d rows (target under 81920 kB)\n",
                startKilobytes, withRowsKilobytes, afterAdd);
    return 0;
}
