/*
 * Checks how paths given at the program's start reach the manual list: FilesToAdd picks them out
 * of the arguments, and AddOpenedFiles turns each into a checked row or an error line.
 */
#include "app/start/openedfiles.h"
#include "core/state/conversionlog.h"
#include "core/state/manuallist.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(OpenedFiles, OnlyAStartThatBeginsWithTheSwitchAddsFiles)
{
    EXPECT_EQ(FilesToAdd({"--add", "/a.doc", "/b.rtf"}), (QStringList{"/a.doc", "/b.rtf"}));
    EXPECT_TRUE(FilesToAdd({"--add"}).isEmpty());
    // The switch counts only as the first argument: behind a path it adds nothing, not even that
    // path.
    EXPECT_TRUE(FilesToAdd({"/a.doc", "--add"}).isEmpty());
    EXPECT_TRUE(FilesToAdd({}).isEmpty());
}

TEST(OpenedFiles, FilesJoinTheListCheckedBesideTheirSourceAndAMissingOneIsAnErrorLine)
{
    ScratchFolder folder;
    const QString letter = folder.Write("in/letter.rtf", "{\\rtf1 x}");
    folder.Write("in/notes.txt", "notes");
    ConversionLog log(folder.Path(), false);
    ManualList list;
    // A relative path is taken below the current folder, as the file manager started us there.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the call,
    // before an assertion can leave the test.
    QDir::setCurrent(folder.Path() + "in");
    AddOpenedFiles({letter, "notes.txt", folder.Path() + "in/gone.doc"}, list, log);
    QDir::setCurrent(previous);

    // Three paths go in and two rows come out, as gone.doc was not written; the size must hold
    // before the rows are indexed.
    ASSERT_EQ(list.Rows().size(), 2);
    EXPECT_EQ(list.Rows()[0].sourcePath, letter);
    EXPECT_EQ(list.Rows()[1].sourcePath, folder.Path() + "in/notes.txt");
    for (const ManualListRow &row : list.Rows()) {
        EXPECT_TRUE(row.checked);
        EXPECT_FALSE(row.isFolder);
        EXPECT_EQ(row.destinationText, "Same File Path");
    }
    ASSERT_EQ(log.ErrorLines().size(), 1);
    EXPECT_TRUE(log.ErrorLines()[0].contains("gone.doc"));
}
