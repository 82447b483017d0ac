/*
 * Exercises the file helpers on real files in a scratch folder: whether a file is open for
 * writing, copying that waits for a writer, sizes and type names, reading with byte order marks,
 * removing and moving. The in-use tests hold files open within this process and ask again after
 * closing them. The copy tests build on the same state, as an open writer is what makes the copy
 * wait and ask its stop question. Failures are checked through the returned value, which is false,
 * zero or the system's reason depending on the function.
 */
#include "support/files/filelib.h"
#include "support/files/programtempfolder.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileInUse, OnlyAFileOpenForWritingIsInUse)
{
    ScratchFolder folder;
    const QString path = folder.Write("data.bin", "content");
    EXPECT_FALSE(FileInUse(folder.Path() + "missing.bin"));
    EXPECT_FALSE(FileInUse(path));
    {
        QFile reader(path);
        ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
        EXPECT_FALSE(FileInUse(path));
    }
    // Covers write-only and read-write access; both count as use, and the answer must go back to
    // false once the file is closed.
    for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::Append), QIODevice::OpenMode(QIODevice::ReadWrite)}) {
        QFile writer(path);
        ASSERT_TRUE(writer.open(mode));
        EXPECT_TRUE(FileInUse(path));
        writer.close();
        EXPECT_FALSE(FileInUse(path));
    }
}

// A named pipe takes no lease, so every open file of every process is looked at.
TEST(FileInUse, APipeOpenForWritingIsInUse)
{
    ScratchFolder folder;
    const QString path = folder.Path() + "pipe";
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_FALSE(FileInUse(path));
    // The reader has to be opened first: a non-blocking open for writing fails on a pipe that has
    // no reader. O_NONBLOCK also keeps this open from waiting for a writer.
    const int reader = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_FALSE(FileInUse(path));
    const int writer = open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    EXPECT_TRUE(FileInUse(path));
    close(writer);
    EXPECT_FALSE(FileInUse(path));
    close(reader);
}

TEST(FilesInUse, OneLookServesManyFiles)
{
    ScratchFolder folder;
    const QString idle = folder.Write("idle.bin", "x");
    const QString busy = folder.Write("busy.bin", "x");
    const QString alias = folder.Path() + "alias.bin";
    ASSERT_TRUE(QFile::link(busy, alias)); // the same file under another name
    QFile writer(busy);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    // The result holds the names as they were asked for, so one open file appears under both its
    // own name and its link. The missing file is left out and causes no failure.
    EXPECT_EQ(FilesInUse({idle, busy, alias, folder.Path() + "missing.bin"}), QSet<QString>({busy, alias}));
    writer.close();
    EXPECT_TRUE(FilesInUse({idle, busy, alias}).isEmpty());
}

TEST(CopyFileWithRetry, OverwritesTheDestination)
{
    ScratchFolder folder;
    const QString source = folder.Write("source.txt", "new content");
    // The old text has 22 bytes and the new one 11, so a copy that did not shorten the destination
    // would leave a visible tail.
    const QString destination = folder.Write("destination.txt", "old and longer content");
    EXPECT_TRUE(CopyFileWithRetry(source, destination, {}));
    EXPECT_EQ(folder.Read("destination.txt"), "new content");
    EXPECT_FALSE(CopyFileWithRetry(folder.Path() + "missing.txt", destination, {}));
}

TEST(CopyFileWithRetry, WaitsUntilTheWriterIsDone)
{
    ScratchFolder folder;
    const QString source = folder.Path() + "growing.txt";
    QFile writer(source);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write("first half");
    // Puts the first half on disk, so a copy that did not wait would find a readable but
    // incomplete source.
    writer.flush();
    int asked = 0;
    // The writer finishes while the copy waits for it.
    const bool copied = CopyFileWithRetry(source, folder.Path() + "copy.txt", [&] {
        // The stop question doubles as the moment at which the writer finishes. Closing writes out
        // the buffered second half, and returning false lets the copy go on, so one question is
        // enough.
        ++asked;
        writer.write(", second half");
        writer.close();
        return false;
    });
    EXPECT_TRUE(copied);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(folder.Read("copy.txt"), "first half, second half");
}

TEST(CopyFileWithRetry, StopsWithFalseWhenAskedToStop)
{
    ScratchFolder folder;
    const QString source = folder.Write("locked.txt", "x");
    QFile writer(source);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    // The writer is still open, so the copy has to wait and asks at once whether to stop. The yes
    // must leave no destination behind, not even an empty one.
    EXPECT_FALSE(CopyFileWithRetry(source, folder.Path() + "copy.txt", [] { return true; }));
    EXPECT_FALSE(folder.Exists("copy.txt"));
}

TEST(FileLib, FileSizeOf)
{
    ScratchFolder folder;
    EXPECT_EQ(FileSizeOf(folder.Write("five.bin", "12345")), 5);
    // A missing file and a folder both give 0, so a caller cannot tell them from an empty file by
    // size.
    EXPECT_EQ(FileSizeOf(folder.Path() + "missing.bin"), 0);
    EXPECT_EQ(FileSizeOf(folder.Path()), 0);
}

TEST(FileLib, ShellTypeNameDescribesTheContent)
{
    ScratchFolder folder;
    EXPECT_TRUE(ShellTypeName(folder.Write("a.pdf", "%PDF-1.4\n")).contains("PDF"));
    // Uses the a.pdf that the line above has written, so the order of the two checks matters.
    EXPECT_NE(ShellTypeName(folder.Write("a.txt", "plain")), ShellTypeName(folder.Path() + "a.pdf"));
}

TEST(ReadTextFile, DetectsTheByteOrderMark)
{
    struct Case
    {
        QByteArray bytes;
        TextEncoding encoding;
        QByteArray rest;
    };
    // Arrays with a zero byte need an explicit length, or they would end at that byte. The first
    // literal is split because \xFE followed by "a" would be read as one longer hex escape. A mark
    // counts only when complete: EF BB followed by X is Ansi and keeps all its bytes, while a full
    // EF BB BF is cut off.
    const Case cases[] = {
        {QByteArray("\xFF\xFE" "a\0", 4), TextEncoding::Unicode, QByteArray("a\0", 2)},
        {QByteArray("\xFE\xFF\0a", 4), TextEncoding::UnicodeBigEndian, QByteArray("\0a", 2)},
        {"\xEF\xBB\xBFtext", TextEncoding::Utf8, "text"},
        {"\xEF\xBBX", TextEncoding::Ansi, "\xEF\xBBX"},
        {"plain", TextEncoding::Ansi, "plain"},
        {"\xFF", TextEncoding::Ansi, "\xFF"},
        {"", TextEncoding::Ansi, ""},
    };
    ScratchFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const Result<TextFileContent> content = ReadTextFile(folder.Write("file.txt", c.bytes));
        EXPECT_TRUE(content.Ok()) << content.error.toStdString();
        EXPECT_EQ(content.value.encoding, c.encoding);
        EXPECT_EQ(content.value.bytes, c.rest);
    }
}

TEST(ReadTextFile, MissingFileGivesTheReason)
{
    ScratchFolder folder;
    const Result<TextFileContent> content = ReadTextFile(folder.Path() + "missing.txt");
    EXPECT_FALSE(content.Ok());
    EXPECT_EQ(content.error, "No such file or directory");
}

TEST(FileLib, TempFolderEndsInSlash)
{
    const QString folder = TempFolder();
    EXPECT_TRUE(folder.endsWith('/'));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(FileLib, RemovingAFileThatMayBeMissingFailsOnlyWhenOneIsLeft)
{
    ScratchFolder folder;
    const QString file = folder.Write("file.txt", "text");
    // Cuts the last part off the path, which leaves a folder that still holds a file.
    const QString directory = folder.Write("folder/inside.txt", "text").section('/', 0, -2);
    EXPECT_TRUE(RemoveFileIfPresent(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    // The file is already gone, and that counts as success: the result tells whether the path is
    // free, not whether something was removed.
    EXPECT_TRUE(RemoveFileIfPresent(file));
    EXPECT_FALSE(RemoveFileIfPresent(directory));
    EXPECT_TRUE(QFileInfo::exists(directory));
}

// Within one file system and across two (the shared memory folder, where it
// is one of its own): the file arrives whole over an older one and leaves
// its old place; a failure gives the system's reason and moves nothing.
TEST(MoveFile, MovesOverAnOlderFileAlsoToAnotherFileSystem)
{
    const ScratchFolder scratch;
    QStringList targets{scratch.Path() + "moved.pdf"};
    struct stat here = {};
    struct stat shm = {};
    // The second target joins only if /dev/shm is on another device and writable; elsewhere the
    // test covers the scratch folder alone. The process id keeps simultaneous runs apart.
    if (::stat(QFile::encodeName(scratch.Path()).constData(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
        here.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0)
        targets << QString("/dev/shm/qarvo-movefile-%1.pdf").arg(::getpid());
    // Long enough, and compared in full below, to show a move that stopped partway.
    const QByteArray content(200000, 'p');
    for (const QString &target : targets) {
        SCOPED_TRACE(target.toStdString());
        const QString source = scratch.Write("job-output", content);
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();
        // An empty text means success; a failure returns its reason instead.
        EXPECT_EQ(MoveFile(source, target), QString());
        EXPECT_FALSE(QFileInfo::exists(source));
        QFile moved(target);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), content);
        // The target in /dev/shm lies outside the scratch folder, so it is removed by hand.
        QFile::remove(target);
    }
    const QString kept = scratch.Write("kept.pdf", "the user's");
    EXPECT_EQ(MoveFile(scratch.Path() + "missing", kept), "No such file or directory");
    EXPECT_EQ(scratch.Read("kept.pdf"), "the user's");
}
