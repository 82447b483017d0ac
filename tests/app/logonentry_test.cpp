/*
 * Checks the autostart desktop file that LogonEntry writes, corrects and removes through Update,
 * and how ExecValue quotes a program path for its Exec line. Files are made inside a ScratchFolder
 * and read back as bytes.
 */
#include "app/start/logonentry.h"
#include "tests/common/scratchfolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Matches at the start of a line, so TryExec= is not taken for Exec=; mid(5) drops the five
// characters of the key. No such line gives an empty string.
QString ExecLine(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return QString();
}
} // namespace

TEST(LogonEntry, WrittenWithThePathCorrectedAfterAMoveAndRemovedWhenOff)
{
    ScratchFolder folder;
    const LogonEntry entry(folder.Path() + "autostart/qarvo-document-converter.desktop");

    ASSERT_TRUE(entry.Update(true, "/opt/qarvo/bin/qarvo-converter"));
    const QByteArray written = folder.Read("autostart/qarvo-document-converter.desktop");
    EXPECT_TRUE(written.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(written.contains("\nType=Application\n"));
    EXPECT_EQ(ExecLine(written), "/opt/qarvo/bin/qarvo-converter");
    // Once the program is gone, the desktop skips the entry.
    EXPECT_TRUE(written.contains("\nTryExec=/opt/qarvo/bin/qarvo-converter\n"));

    ASSERT_TRUE(entry.Update(true, "/usr/local/bin/qarvo-converter"));
    EXPECT_EQ(ExecLine(folder.Read("autostart/qarvo-document-converter.desktop")), "/usr/local/bin/qarvo-converter");

    ASSERT_TRUE(entry.Update(false, "/usr/local/bin/qarvo-converter"));
    EXPECT_FALSE(folder.Exists("autostart/qarvo-document-converter.desktop"));
    EXPECT_TRUE(QFileInfo(folder.Path() + "autostart").isDir()) << "the folder stays";
    // Off with no entry is nothing to do.
    EXPECT_TRUE(entry.Update(false, "/usr/local/bin/qarvo-converter"));
}

TEST(LogonEntry, AnEntryThatCannotBeWrittenIsReported)
{
    ScratchFolder folder;
    folder.Write("autostart", "a file where the folder should be");
    EXPECT_FALSE(LogonEntry(folder.Path() + "autostart/qarvo-document-converter.desktop")
                     .Update(true, "/opt/qarvo/bin/qarvo-converter"));
}

TEST(LogonEntry, ExecValueRunsExactlyThatFile)
{
    struct Case
    {
        QString path;
        QString exec;
    };
    // Two escapes apply in turn: inside the quotes a dollar sign, quote or backslash gets a
    // backslash, then each backslash is doubled for the desktop file. So a dollar sign ends up
    // behind two backslashes, and one backslash becomes four; the C++ literals double them once
    // more. A percent sign is doubled and needs no quotes; a space needs them.
    const Case cases[] = {
        {"/opt/qarvo/bin/qarvo-converter", "/opt/qarvo/bin/qarvo-converter"},
        {"/home/me/My Apps/qarvo-converter", "\"/home/me/My Apps/qarvo-converter\""},
        {"/home/me/100%/qarvo-converter", "/home/me/100%%/qarvo-converter"},
        {"/home/me/$HOME/qarvo-converter", "\"/home/me/\\\\$HOME/qarvo-converter\""},
        {"/home/me/a\"b/qarvo-converter", "\"/home/me/a\\\\\"b/qarvo-converter\""},
        {"/home/me/back\\slash/qarvo-converter", "\"/home/me/back\\\\\\\\slash/qarvo-converter\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(LogonEntry::ExecValue(c.path), c.exec);
    }
}
