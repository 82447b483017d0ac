/*
 * Checks how a source path, a destination text, an extension and a base folder become the path of
 * the output file, and which folders are made on the way. The fixture gives each test a scratch
 * folder, and Expand puts its path in place of "{T}" in sources, destinations and expected results
 * alike. A fixed date and an English locale keep date patterns constant. Failures are read from
 * the result's error text, with an empty value beside it.
 */
#include "files/destinationpath.h"
#include "tests/files/testlocales.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A fixed moment makes the date patterns predictable: mmddyy gives 122414 and hh-nn-ss gives
// 15-30-05.
const QDateTime kChristmasEve(QDate(2014, 12, 24), QTime(15, 30, 5));

class DestinationPathTest : public ::testing::Test
{
protected:
    // "{T}" in a text stands for the test's own folder (without its last "/").
    QString Expand(const QString &text) const { return QString(text).replace("{T}", m_folder.Path().chopped(1)); }
    // False both for a missing path and for a plain file, so the negative checks do not tell these
    // two apart.
    bool FolderExists(const QString &text) const { return QFileInfo(Expand(text)).isDir(); }

    ScratchFolder m_folder;
};

// Runs the test with the current folder set to a folder of its own.
class CurrentFolderScope
{
public:
    // The folder is made first because setCurrent fails on one that does not exist. The previous
    // folder is already saved by the initializer list at that point.
    explicit CurrentFolderScope(const QString &folder)
        : m_previous(QDir::currentPath())
    {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    // The current folder belongs to the whole process, so it must be put back or later tests would
    // resolve relative paths here. As a local of the test body, the scope ends before the
    // fixture's m_folder is destroyed.
    ~CurrentFolderScope() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

TEST_F(DestinationPathTest, EdgeCases)
{
    struct Case
    {
        const char *name;
        QString source;
        QString text;
        QString baseFolder;
        QString expected;
        QString createdFolder; // must exist afterwards; empty: nothing to check
        QString absentFolder;  // must not exist afterwards; empty: nothing to check
    };
    // The rows share one scratch folder and run in order, so a folder made by one row is still
    // there for the next; a new row that checks createdFolder needs an output folder of its own.
    // In the first row the source lies in "sub" below the base "{T}/in", so "sub" is repeated
    // below "{T}/out" and .doc gives way to .pdf. That row has no tree marker: the base folder
    // alone brings in the subfolders, and with an empty base they are dropped.
    const Case cases[] = {
        {"same tree", "{T}/in/sub/report.doc", "{T}/out", "{T}/in", "{T}/out/sub/report.pdf", "{T}/out/sub", ""},
        {"same tree with marker", "{T}/in/sub/report.doc", "[With Same File Tree]{T}/out2", "{T}/in/",
         "{T}/out2/sub/report.pdf", "{T}/out2/sub", ""},
        {"no base folder", "{T}/in/sub/report.doc", "{T}/out3/", "", "{T}/out3/report.pdf", "{T}/out3", ""},
        {"same file path", "{T}/ghost/sub/report.doc", "Same File Path", "{T}/ghost", "{T}/ghost/sub/report.pdf",
         "", "{T}/ghost"},
        {"base folder case", "{T}/In/Sub/a.doc", "{T}/out4", "{T}/in", "{T}/out4/Sub/a.pdf", "{T}/out4/Sub", ""},
        {"same file path with pattern", "{T}/in/report.doc", "Same File Path[Specified File]*mmddyy", "",
         "{T}/in/report122414.pdf", "", ""},
        {"folders from the pattern", "{T}/in/report.doc",
         "{T}/out5[Specified File]\"dir1\"\\yyyy\\mm\\dd\\*-hh-nn-ss", "",
         "{T}/out5/dir1/2014/12/24/report-15-30-05.pdf", "{T}/out5/dir1/2014/12/24", ""},
        {"pattern below the tree", "{T}/in/sub/report.doc", "[With Same File Tree]{T}/out6[Specified File]mmddyy*",
         "{T}/in", "{T}/out6/sub/122414report.pdf", "{T}/out6/sub", ""},
        {"quoted name with the extension", "{T}/in/report.doc", "{T}/out7[Specified File]'Final.PDF'", "",
         "{T}/out7/Final.PDF", "{T}/out7", ""},
        {"quoted name with another extension", "{T}/in/report.doc", "{T}/out7[Specified File]\"final.txt\"", "",
         "{T}/out7/final.txt.pdf", "", ""},
        {"name with a dot in a folder", "{T}/in/report.doc", "{T}/out8[Specified File]'v1.0\\*'", "",
         "{T}/out8/v1.0/report.pdf", "{T}/out8/v1.0", ""},
        {"empty destination", "{T}/in/report.doc", "", "", "", "", ""},
        {"star pattern", "{T}/in/report.doc", "{T}/out9[Specified File]", "", "{T}/out9/report.pdf", "", ""},
        // A stem of dots (or none) could make a step out of the folder: the whole name stands in.
        {"source stem of dots", "{T}/in/...doc", "{T}/out10[Specified File]*\\x", "", "{T}/out10/...doc/x.pdf",
         "{T}/out10/...doc", ""},
        {"source without a stem", "{T}/in/.d", "{T}/out11[Specified File].*.\\x", "", "{T}/out11/..d./x.pdf",
         "{T}/out11/..d.", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QString> result = BuildDestinationPath(Expand(c.source), Expand(c.text), ".pdf",
                                                            Expand(c.baseFolder), kChristmasEve, kUnitedStates);
        EXPECT_EQ(result.value, Expand(c.expected));
        // This holds for the empty destination too: its value is empty without an error, so a
        // caller cannot take an empty value alone as a failure.
        EXPECT_TRUE(result.error.isEmpty());
        if (!c.createdFolder.isEmpty())
            EXPECT_TRUE(FolderExists(c.createdFolder));
        if (!c.absentFolder.isEmpty())
            EXPECT_FALSE(FolderExists(c.absentFolder));
    }
}

TEST_F(DestinationPathTest, SourceOutsideTheBaseFolderIsAnError)
{
    // The base must match from the start of the path and end at a folder boundary. "{T}/input"
    // begins with the letters of "{T}/in" but is another folder, and the last source holds the
    // base only in its middle.
    for (const char *source : {"{T}/other/a.doc", "{T}/input/a.doc", "{T}/x{T}/in/a.doc"}) {
        SCOPED_TRACE(source);
        const Result<QString> result =
            BuildDestinationPath(Expand(source), Expand("{T}/out[Specified File]*"), ".pdf", Expand("{T}/in"));
        EXPECT_TRUE(result.value.isEmpty());
        EXPECT_EQ(result.error, "Error, Can't get same file tree!");
        // The failure must come before any folder is made, so that a rejected source leaves
        // nothing behind.
        EXPECT_FALSE(FolderExists("{T}/out"));
    }
}

TEST_F(DestinationPathTest, PatternWithoutStarNamesEveryFileAlike)
{
    // The quoted text has no star, so nothing of the source's name gets into the result and a.doc
    // and b.rtf both map to merged.pdf. Neither output is written here; the test is about the name
    // alone, and keeping two sources apart is not done by the pattern.
    const QString text = Expand("{T}/out[Specified File]'merged'");
    EXPECT_EQ(BuildDestinationPath(Expand("{T}/a.doc"), text, ".pdf").value, Expand("{T}/out/merged.pdf"));
    EXPECT_EQ(BuildDestinationPath(Expand("{T}/b.rtf"), text, ".pdf").value, Expand("{T}/out/merged.pdf"));
}

TEST_F(DestinationPathTest, RelativeFoldersLieBelowTheCurrentFolder)
{
    const CurrentFolderScope current(Expand("{T}/work"));
    // A relative destination comes back as an absolute path, so the result stays valid after the
    // current folder changes.
    EXPECT_EQ(BuildDestinationPath(Expand("{T}/in/report.doc"), "out", ".pdf").value, Expand("{T}/work/out/report.pdf"));
    EXPECT_TRUE(FolderExists("{T}/work/out"));

    // No folder part: the base is empty, and a pattern's name goes below the current folder.
    const Result<QString> base = BuildBaseDestination(Expand("{T}/in/report.doc"), false, "", ".pdf", "");
    EXPECT_TRUE(base.value.isEmpty());
    EXPECT_TRUE(base.error.isEmpty());
    EXPECT_EQ(BuildDestinationPath(Expand("{T}/in/report.doc"), "[Specified File]*mmddyy", ".pdf", "", kChristmasEve,
                                   kUnitedStates)
                  .value,
              Expand("{T}/work/report122414.pdf"));
}

} // namespace

TEST(DestinationPatternSlash, ARegionalSlashFailsThePatternAndAQuotedOneIsAFolder)
{
    ScratchFolder folder;
    struct Case
    {
        const char *pattern;
        const char *path; // below the folder; empty when the pattern fails
    };
    // An empty path marks a pattern that must fail. A slash that comes from the date or the locale
    // is refused, while one inside quotes is a folder step: "dir1/" followed by a star gives
    // dir1/report.pdf. The dashes in *-mm-dd are ordinary characters and give report-12-24.
    const Case cases[] = {
        {"*-ddddd", ""},      // the short date, 12/24/14
        {"*-mm/dd", ""},      // the date separator
        {"*-C", ""},          // date and time
        {"*-mm-dd", "out/report-12-24.pdf"},
        {"\"dir1/\"*", "out/dir1/report.pdf"},
        {"\"dir1\"\\yyyy\\*", "out/dir1/2014/report.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        // The scratch path ends with "/", so the relative parts are simply appended.
        const Result<QString> result = BuildDestinationPath(folder.Path() + "in/report.doc",
                                                            folder.Path() + "out[Specified File]" + c.pattern, ".pdf",
                                                            {}, kChristmasEve, kUnitedStates);
        if (QString(c.path).isEmpty()) {
            EXPECT_TRUE(result.value.isEmpty()) << result.value.toStdString();
            // The message quotes the pattern as it was typed, before any date is filled in.
            EXPECT_EQ(result.error, QString("Error, the file-name pattern \"%1\" gives the date separator \"/\", "
                                                "which no file name can hold")
                                            .arg(c.pattern));
        } else {
            EXPECT_EQ(result.value, folder.Path() + c.path);
            EXPECT_TRUE(result.error.isEmpty());
        }
    }
    // If the date's slash were taken as a folder step, *-mm/dd would give report-12/24 and leave a
    // folder "report-12" behind.
    EXPECT_FALSE(QFileInfo::exists(folder.Path() + "out/report-12")) << "no folder from a date";
}
