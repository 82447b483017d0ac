#include "core/stagedoutput.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// A try whose office was killed mid-store leaves a partial file and its
// lock; after Clear only the next try's file reaches the destination folder.
TEST(StagedOutputTest, ClearDropsWhatAnEarlierTryLeft)
{
    ScratchFolder folder;
    const QString destination = folder.Path() + "report.docx";
    StagedOutput staged(destination);
    ASSERT_EQ(staged.Error(), "");
    const QString stagingFolder = QFileInfo(staged.Destination()).absolutePath();
    WriteFile(staged.Destination(), "");
    WriteFile(stagingFolder + "/.~lock.report.docx#", "lock");
    WriteFile(stagingFolder + "/lu12345.tmp", "");

    staged.Clear();
    WriteFile(staged.Destination(), "second try");
    const Result<QStringList> committed = staged.Commit();

    ASSERT_TRUE(committed.Ok()) << committed.error.toStdString();
    EXPECT_EQ(committed.value, QStringList{destination});
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.docx"});
    QFile written(destination);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "second try");
}
