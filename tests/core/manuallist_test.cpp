/*
 * Adds files and folders to a ManualList on real scratch files and checks the rows it keeps. A
 * folder's masks, words to leave out and subfolder choice are packed into one rule text, which the
 * static Rule functions must unpack unchanged. Row numbers given to SetChecked and Remove count in
 * the list's present order, so a sort changes what they point at.
 */
#include "core/state/manuallist.h"
#include "tests/common/scratchfolder.h"

#include <gtest/gtest.h>

TEST(ManualList, RowsForFilesAndFolders)
{
    ScratchFolder folder;
    const QString file = folder.Write("a.txt", "0123456789");
    folder.Write("~$a.doc", "lock");
    ManualList list;
    QString error;
    EXPECT_TRUE(list.AddSourceToList(file, true, false, "", "", "Same File Path", &error));
    EXPECT_TRUE(list.AddSourceToList(folder.Path(), true, true, "old;copy", "*.doc\r\n*.rtf", "/out", &error));
    // The lock file does exist on disk, so it is its name that gets it refused. That refusal
    // leaves the error text empty, while a missing path fills it.
    EXPECT_FALSE(list.AddSourceToList(folder.Path() + "~$a.doc", true, false, "", "", "", &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(list.AddSourceToList(folder.Path() + "gone.doc", true, false, "", "", "", &error));
    EXPECT_EQ(error, "Error, \"" + folder.Path() + "gone.doc\" is not exists!");
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.Rows().at(0).size, "10");
    EXPECT_FALSE(list.Rows().at(0).typeName.isEmpty());
    const QString rule = list.Rows().at(1).subFolderRule;
    EXPECT_EQ(rule, "Convert(*.doc\r\n*.rtf)<-old;copy->");
    EXPECT_TRUE(ManualList::RuleIncludesSubFolders(rule));
    EXPECT_EQ(ManualList::RuleMasks(rule), "*.doc\r\n*.rtf");
    EXPECT_EQ(ManualList::RuleExcludeWords(rule), "old;copy");
    EXPECT_EQ(ManualList::FolderRule(false, "*.doc", ""), "No Convert(*.doc)");
    // A rule without the "<-" part stands for no words to leave out, not for a broken rule.
    EXPECT_EQ(ManualList::RuleExcludeWords("No Convert(*.doc)"), "");
}

TEST(ManualList, RuleGivesBackMasksAndWordsThatHoldItsMarkers)
{
    // Masks and words are free text and may hold the rule's own brackets and arrows. For
    // "*(1).doc;*.rtf", ending the masks at the first ")" would give back "*(1".
    const struct
    {
        bool subFolders;
        QString masks;
        QString words;
    } cases[] = {
        {true, "*(1).doc;*.rtf", "old"},
        {false, "a)b(c", ""},
        {true, "x)<-y->", "(draft)->z"},
        {false, "", "a)"},
        {true, "*.doc", "old)<"},
    };
    for (const auto &c : cases) {
        const QString rule = ManualList::FolderRule(c.subFolders, c.masks, c.words);
        SCOPED_TRACE(rule.toStdString());
        EXPECT_EQ(ManualList::RuleIncludesSubFolders(rule), c.subFolders);
        EXPECT_EQ(ManualList::RuleMasks(rule), c.masks);
        EXPECT_EQ(ManualList::RuleExcludeWords(rule), c.words);
    }
}

TEST(ManualList, CheckDeleteAndTextSort)
{
    ScratchFolder folder;
    ManualList list;
    for (const char *name : {"b.doc", "A.doc", "c.doc"})
        list.AddSourceToList(folder.Write(name, QByteArray(name[0] == 'b' ? 100 : 20, 'x')), true, false, "", "", "",
                             nullptr);
    // Rows 0 and 2 are b.doc and c.doc in the order of adding, which leaves A.doc as the one
    // selected.
    list.SetChecked({0, 2}, false);
    EXPECT_EQ(list.TotalsText(), "Total 3 files, 1 selected");
    list.sort(ManualList::Size, Qt::AscendingOrder);
    EXPECT_EQ(list.Rows().first().size, "100"); // sizes compare as text
    list.sort(ManualList::SourceFile, Qt::AscendingOrder);
    EXPECT_TRUE(list.Rows().first().sourcePath.endsWith("A.doc"));
    // Both numbers refer to the rows before the call. After the sort they are A.doc and c.doc; if
    // row 0 went first and the rest moved up, 2 would no longer point at c.doc.
    list.Remove({0, 2});
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_TRUE(list.Rows().first().sourcePath.endsWith("b.doc"));
}

TEST(ManualList, FilesAddedTogetherInOneInsertion)
{
    ScratchFolder folder;
    const QString first = folder.Write("a.doc", "1");
    const QString second = folder.Write("b.rtf", "22");
    const QString lock = folder.Write("~$a.doc", "lock");
    ManualList list;
    int insertions = 0;
    QObject::connect(&list, &ManualList::rowsInserted, [&insertions] { ++insertions; });
    QStringList errors;
    // Of four paths two become rows: the missing one adds an error and the lock file is passed
    // over without one. The good files around them still go in, in the order given.
    const int added =
        list.AddFilesToList({first, folder.Path() + "gone.doc", lock, second}, "/out", &errors);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(errors, QStringList{"Error, \"" + folder.Path() + "gone.doc\" is not exists!"});
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.Rows().at(1).sourcePath, second);
    EXPECT_EQ(list.Rows().at(1).size, "2");
    EXPECT_EQ(list.Rows().at(1).destinationText, "/out");
    EXPECT_TRUE(list.Rows().at(1).checked);
    EXPECT_TRUE(list.Rows().at(1).subFolderRule.isEmpty());
}
