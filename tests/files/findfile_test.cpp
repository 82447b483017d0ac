/*
 * Runs ThhFindFile over small trees in a scratch folder and checks what it reports, lists and
 * counts. A Recorder hooks into the finder's events and notes paths relative to the root, while
 * the finder's own results are read after Execute. The usual order is to make the files, set the
 * directory and options, execute, then compare. Several tests execute the same finder again, which
 * shows that counts and lists start afresh while the options stay set.
 */
#include "files/findfile.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Records what the events of one search saw, names relative to the root.
struct Recorder
{
    // The handlers keep a pointer to this object, so the recorder must stay alive and in place
    // during each later Execute of the finder. The tests declare it after the finder and use it in
    // the same scope.
    explicit Recorder(ThhFindFile &finder, const QString &root)
        : root(root)
    {
        finder.SetBeforeExecute([this](ThhFindFile &) { events << "before"; });
        finder.SetAfterExecute([this](ThhFindFile &) { events << "after"; });
        finder.SetOnNewPath([this](ThhFindFile &, const QString &path, bool &abort) {
            events << "path " + Relative(path);
            newPaths << Relative(path);
            // An abort flag that is already set is kept; the handler can raise it but not clear
            // it.
            abort = abort || Relative(path) == abortAtPath;
        });
        finder.SetFinding([this](ThhFindFile &, const QString &path, bool &abort) {
            events << "finding " + Relative(path);
            found << Relative(path);
            abort = abort || Relative(path) == abortAtFile;
        });
        // These entries go to their own list and not into events, so checks on the order of events
        // are not disturbed by entries that are rejected later.
        finder.SetAllFinding([this](ThhFindFile &, const QString &path, bool &) { allFinding << Relative(path); });
    }

    // The root ends with "/", so the root itself becomes "" and a folder below it "sub/". A path
    // outside the root is returned whole, which makes it stand out in a failed comparison.
    QString Relative(const QString &path) const { return path.startsWith(root) ? path.mid(root.size()) : path; }
    QStringList Relative(const QStringList &paths) const
    {
        QStringList result;
        for (const QString &path : paths)
            result << Relative(path);
        return result;
    }

    QString root;
    // "-" means no abort, as no path in these tests has that name. An empty text would not do,
    // because it is the relative name of the root.
    QString abortAtPath = "-";
    QString abortAtFile = "-";
    QStringList events;
    QStringList newPaths;
    QStringList found;
    QStringList allFinding;
};

class FindFileTest : public ::testing::Test
{
protected:
    void Write(const QString &relativePath, const QByteArray &content = "x") { m_folder.Write(relativePath, content); }
    // Makes missing parents too, so "a/A1/deep" needs one call.
    void MakeFolder(const QString &relativePath) { QDir().mkpath(Root() + relativePath); }
    QString Root() const { return m_folder.Path(); }

    ScratchFolder m_folder;
};

TEST_F(FindFileTest, EventsFollowMaskOrderAndFoundFilesSortedOrder)
{
    Write("a.txt");
    Write("b.doc");
    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted);
        ThhFindFile finder;
        Recorder recorder(finder, Root());
        finder.SetDirectory(Root());
        finder.SetFilter("*.doc;*.docx;*.htm;*.html;*.rtf;*.txt");
        finder.SetSorted(sorted);
        finder.Execute();
        // Events come mask by mask: *.doc stands before *.txt in the filter, so b.doc is reported
        // first whether or not sorting is on. Sorting changes the final list alone.
        EXPECT_EQ(recorder.found, QStringList({"b.doc", "a.txt"}));
        EXPECT_EQ(recorder.Relative(finder.FoundFiles()),
                  sorted ? QStringList({"a.txt", "b.doc"}) : QStringList({"b.doc", "a.txt"}));
        EXPECT_EQ(finder.FileCount(), 2);
        EXPECT_EQ(recorder.events.first(), "before");
        EXPECT_EQ(recorder.events.last(), "after");
    }
}

TEST_F(FindFileTest, EntryMatchedByTwoMasksIsReportedTwiceAndListedOnceWhenSorted)
{
    Write("x.doc", "12345");
    for (const bool sorted : {true, false}) {
        SCOPED_TRACE(sorted);
        ThhFindFile finder;
        Recorder recorder(finder, Root());
        finder.SetDirectory(Root());
        finder.SetFilter("*.doc;*.*");
        finder.SetSorted(sorted);
        finder.Execute();
        EXPECT_EQ(recorder.found, QStringList({"x.doc", "x.doc"}));
        // Each match counts, so the one file of 5 bytes adds up to 2 files and 10 bytes. Sorting
        // removes the repeated path from the list but leaves both totals as they are.
        EXPECT_EQ(finder.FileCount(), 2);
        EXPECT_EQ(finder.TotalSize(), 10);
        EXPECT_EQ(recorder.Relative(finder.FoundFiles()),
                  sorted ? QStringList({"x.doc"}) : QStringList({"x.doc", "x.doc"}));
    }
}

TEST_F(FindFileTest, MasksIgnoreAsciiCaseAndStarDotStarFindsEverything)
{
    Write("REPORT.DOC");
    Write("Makefile");
    Write("notes.txt");
    ThhFindFile finder;
    finder.SetDirectory(Root());
    finder.SetFilter("*.doc");
    finder.Execute();
    EXPECT_EQ(finder.FoundFiles(), QStringList({Root() + "REPORT.DOC"}));

    finder.SetFilter("*.*");
    finder.Execute();
    // The list is sorted unless SetSorted(false) is called, and case is ignored: "notes.txt"
    // stands before "REPORT.DOC", which a plain comparison of character codes would reverse.
    EXPECT_EQ(finder.FoundFiles(), QStringList({Root() + "Makefile", Root() + "notes.txt", Root() + "REPORT.DOC"}));
    EXPECT_EQ(finder.DirCount(), 0); // "." and ".." and folders are not files of a plain search

    // A mask ending in ".*" also takes a name without a dot, so "makefile.*" finds "Makefile".
    finder.SetFilter("makefile.*;NOTES.*");
    finder.Execute();
    EXPECT_EQ(finder.FoundFiles(), QStringList({Root() + "Makefile", Root() + "notes.txt"}));

    finder.SetFilter(";"); // empty masks find nothing
    finder.Execute();
    EXPECT_EQ(finder.FileCount(), 0);
}

TEST_F(FindFileTest, FilesWrittenDuringTheSearchAreNotPickedUpByLaterMasks)
{
    Write("a.doc");
    ThhFindFile finder;
    finder.SetDirectory(Root());
    finder.SetFilter("*.doc;*.pdf");
    // The handler writes a.pdf while the *.doc mask is being worked through, before *.pdf has its
    // turn. The new file stays out because the folder's entries were taken before the first event.
    finder.SetFinding([this](ThhFindFile &, const QString &path, bool &) {
        if (path.endsWith(".doc"))
            Write("a.pdf"); // a conversion beside its source
    });
    finder.Execute();
    EXPECT_EQ(finder.FoundFiles(), QStringList({Root() + "a.doc"}));
    // Proves that the handler ran; without it the test would also pass if nothing had been
    // written.
    ASSERT_TRUE(m_folder.Exists("a.pdf"));
}

TEST_F(FindFileTest, SortedOrderIgnoresCaseAndKeepsNamesThatDifferOnlyInCase)
{
    // Needs a file system that tells case apart, as otherwise "A.doc" and "a.doc" are one file and
    // the count of four fails.
    for (const char *name : {"b.doc", "A.doc", "c.doc", "a.doc"})
        Write(name);
    ThhFindFile finder;
    finder.SetDirectory(Root());
    finder.SetFilter("*.doc");
    finder.Execute();
    // This temporary recorder serves only for its Relative function. It also sets handlers on the
    // finder that point to it, so the finder must not be executed after this line.
    const QStringList found = Recorder(finder, Root()).Relative(finder.FoundFiles());
    ASSERT_EQ(found.size(), 4);
    // Ignoring case, the two names are equal, so their order is left open and the comparison is
    // made in lower case.
    EXPECT_EQ(found.mid(0, 2).join(',').toLower(), "a.doc,a.doc");
    EXPECT_EQ(found.mid(2), QStringList({"b.doc", "c.doc"}));
}

TEST_F(FindFileTest, EmptyDirectoryRunsOnlyBeforeAndAfter)
{
    ThhFindFile finder;
    Recorder recorder(finder, Root());
    finder.Execute();
    // With no directory set, not even a "path" event comes between the two.
    EXPECT_EQ(recorder.events, QStringList({"before", "after"}));
}

TEST_F(FindFileTest, MissingFolderFindsNothing)
{
    ThhFindFile finder;
    finder.SetDirectory(Root() + "missing");
    finder.SetRecurse(true);
    finder.Execute();
    EXPECT_EQ(finder.FileCount(), 0);
    EXPECT_TRUE(finder.FoundFiles().isEmpty());
}

TEST_F(FindFileTest, IncludeWordsFilterEntries)
{
    Write("keep_me.doc");
    Write("other.doc");
    ThhFindFile finder;
    Recorder recorder(finder, Root());
    finder.SetDirectory(Root());
    finder.SetFilter("*.doc");

    finder.SetIncludeWords("KEEP");
    finder.Execute();
    EXPECT_EQ(recorder.found, QStringList({"keep_me.doc"}));

    // The recorder gathers over several runs, unlike the finder's results, so its lists are
    // emptied by hand.
    recorder.found.clear();
    recorder.allFinding.clear();
    finder.SetIncludeWords(";"); // one empty word, which never matches
    finder.Execute();
    EXPECT_TRUE(recorder.found.isEmpty());
    EXPECT_EQ(finder.FileCount(), 0);
    EXPECT_EQ(recorder.allFinding.size(), 2); // the entries were listed, then rejected
}

TEST_F(FindFileTest, ExcludeWordsLeaveOutSubFolderTrees)
{
    Write("a.doc");
    Write("Temp/x.doc");
    Write("sub/attempt.doc");
    Write("sub/ok.doc");
    Write("sub/TEMPdir/deep/y.doc");
    ThhFindFile finder;
    Recorder recorder(finder, Root());
    finder.SetDirectory(Root());
    finder.SetFilter("*.doc");
    finder.SetRecurse(true);
    finder.SetExcludeWords("temp");
    finder.Execute();
    // The word is looked for anywhere in a name and without regard to case. It removes
    // "attempt.doc" as well as the folders "Temp" and "TEMPdir", and "deep" goes with its parent.
    EXPECT_EQ(recorder.Relative(finder.FoundFiles()), QStringList({"a.doc", "sub/ok.doc"}));
    // An excluded folder is never entered, so it raises no event either.
    EXPECT_EQ(recorder.newPaths, QStringList({"", "sub/"}));
}

TEST_F(FindFileTest, ReadOnlyEntriesAgainstAttributesAndStrictRO)
{
    const QString path = m_folder.Write("locked.doc", "x");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    struct Case
    {
        TAttrOptions attributes;
        bool strict;
        bool found;
    };
    // Strictness matters only when ffReadOnly is missing from the attributes: the file is then
    // still found in the loose mode and left out in the strict one.
    const Case cases[] = {
        {{TAttrOption::ffReadOnly, TAttrOption::ffHidden, TAttrOption::ffSysFile}, false, true},
        {{TAttrOption::ffReadOnly, TAttrOption::ffHidden, TAttrOption::ffSysFile}, true, true},
        {TAttrOption::ffHidden, false, true},
        {TAttrOption::ffHidden, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.attributes) << " strict " << c.strict);
        ThhFindFile finder;
        finder.SetDirectory(Root());
        finder.SetFilter("*.doc");
        finder.SetAttributes(c.attributes);
        finder.SetStrictRO(c.strict);
        finder.Execute();
        EXPECT_EQ(finder.FileCount(), c.found ? 1 : 0);
    }
}

TEST_F(FindFileTest, HiddenEntriesNeedTheHiddenAttribute)
{
    Write(".secret.doc");
    Write(".hidden/inner.doc");
    Write("plain.doc");
    struct Case
    {
        TAttrOptions attributes;
        QStringList found;
    };
    // A leading dot makes an entry hidden. Without ffHidden the folder ".hidden" is not entered,
    // so inner.doc is lost although its own name is not hidden. The files of the root come before
    // those of its subfolders, which is why ".hidden/inner.doc" stands last.
    const Case cases[] = {
        {{TAttrOption::ffReadOnly, TAttrOption::ffHidden, TAttrOption::ffSysFile},
         {".secret.doc", "plain.doc", ".hidden/inner.doc"}},
        {TAttrOption::ffReadOnly, {"plain.doc"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.attributes));
        ThhFindFile finder;
        Recorder recorder(finder, Root());
        finder.SetDirectory(Root());
        finder.SetFilter("*.doc");
        finder.SetRecurse(true);
        finder.SetAttributes(c.attributes);
        finder.Execute();
        EXPECT_EQ(recorder.Relative(finder.FoundFiles()), c.found);
    }
}

TEST_F(FindFileTest, DirectoryAttributeReportsFoldersButNotDotEntries)
{
    Write("sub/a.doc");
    Write("b.doc", "123");
    ThhFindFile finder;
    Recorder recorder(finder, Root());
    finder.SetDirectory(Root());
    finder.SetFilter("*");
    finder.SetAttributes(TAttrOption::ffDirectory);
    finder.Execute();
    // Recursion is off, so "sub" is reported as an entry but "sub/a.doc" is not found.
    EXPECT_EQ(recorder.Relative(finder.FoundFiles()), QStringList({"b.doc", "sub"}));
    EXPECT_EQ(finder.DirCount(), 1);
    EXPECT_EQ(finder.FileCount(), 1);
    // The 3 bytes are those of b.doc; the folder adds nothing to the size.
    EXPECT_EQ(finder.TotalSize(), 3);
    EXPECT_TRUE(recorder.allFinding.contains(".")); // listed, then skipped
}

TEST_F(FindFileTest, SortedTreeIsDepthFirstAndUnsortedTreeIsBreadthFirst)
{
    for (const char *folder : {"b/b1", "a/a2", "a/A1/deep", "a b", "c"})
        MakeFolder(folder);
    ThhFindFile finder;
    Recorder recorder(finder, Root());
    finder.SetDirectory(Root());
    finder.SetRecurse(true);
    finder.Execute();
    // Folders are ordered by name within their parent, not by the whole path. A plain comparison
    // of paths would put "a b/" before "a/", because a blank sorts before a slash.
    EXPECT_EQ(recorder.newPaths,
              QStringList({"", "a/", "a/A1/", "a/A1/deep/", "a/a2/", "a b/", "b/", "b/b1/", "c/"}));

    recorder.newPaths.clear();
    finder.SetSorted(false);
    finder.Execute();
    ASSERT_EQ(recorder.newPaths.size(), 9);
    // The number of slashes is the level: 0 for the root "", 1 for "a/", 3 for "a/A1/deep/".
    // Without sorting, the order among folders of one level is not fixed, so the test asks only
    // that the level never falls.
    const auto depth = [](const QString &path) { return path.count('/'); };
    for (qsizetype i = 1; i < recorder.newPaths.size(); ++i)
        EXPECT_LE(depth(recorder.newPaths[i - 1]), depth(recorder.newPaths[i])) << recorder.newPaths.join(' ').toStdString();
}

TEST_F(FindFileTest, AbortFromOnNewPathAtTheRootEndsTheRun)
{
    Write("a.doc");
    Write("sub/b.doc");
    ThhFindFile finder;
    Recorder recorder(finder, Root());
    // The empty text is the root's relative name, so the abort comes at the first folder, before
    // any file is reported.
    recorder.abortAtPath = "";
    finder.SetDirectory(Root());
    finder.SetRecurse(true);
    finder.Execute();
    EXPECT_TRUE(recorder.found.isEmpty());
    EXPECT_TRUE(finder.FoundFiles().isEmpty());
    EXPECT_EQ(recorder.newPaths, QStringList({""}));
    // The closing event is sent even after an abort, so a caller can rely on it for its cleanup.
    EXPECT_EQ(recorder.events.last(), "after");

    // The next run starts with a cleared abort flag.
    recorder.abortAtPath = "-";
    finder.Execute();
    EXPECT_EQ(finder.FileCount(), 2);
}

TEST_F(FindFileTest, AbortFromFindingKeepsThatEntryAndStops)
{
    Write("a.doc");
    Write("b.doc");
    Write("sub/c.doc");
    ThhFindFile finder;
    Recorder recorder(finder, Root());
    finder.SetDirectory(Root());
    finder.SetRecurse(true);
    finder.SetFilter("*.doc");
    finder.Execute();
    // A full run first shows that three files are there to be found, so the single one below is
    // due to the abort.
    ASSERT_EQ(recorder.found.size(), 3);

    recorder.found.clear();
    recorder.abortAtFile = "a.doc";
    finder.Execute();
    // The entry whose handler raises the flag is still listed and counted; b.doc and the subfolder
    // are not reached.
    EXPECT_EQ(recorder.found, QStringList({"a.doc"}));
    EXPECT_EQ(recorder.Relative(finder.FoundFiles()), QStringList({"a.doc"}));
    EXPECT_EQ(finder.FileCount(), 1);
}

TEST_F(FindFileTest, LinkLoopDoesNotMakeTheSearchEndless)
{
    Write("sub/a.doc");
    // "sub/loop" leads back to the root. Following it would find the same file again as
    // "sub/loop/sub/a.doc", and so on without end.
    ASSERT_TRUE(QFile::link(Root(), Root() + "sub/loop"));
    ThhFindFile finder;
    finder.SetDirectory(Root());
    finder.SetRecurse(true);
    finder.SetFilter("*.doc");
    finder.Execute();
    EXPECT_EQ(finder.FoundFiles(), QStringList({Root() + "sub/a.doc"}));
}

} // namespace
