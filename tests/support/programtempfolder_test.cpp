#include "support/files/programtempfolder.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// A process that has ended: its id names no running program.
qint64 EndedProcessId()
{
    QProcess process;
    process.start("true", {});
    process.waitForStarted();
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}

// Makes the lock of a folder name the given process, as a run of that
// process leaves it: Qt's own lock text with that process's id.
void NameOwner(const QString &folder, qint64 owner)
{
    QFile file(folder + "owner.lock");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::number(owner) + text.mid(text.indexOf('\n')));
}

// The program's folder of a run that was killed: its lock, in Qt's own
// text, names a process that is gone.
QString KilledRunFolder(const QString &temp, const QString &name)
{
    const QString folder = temp + "qarvo-converter-" + name + '/';
    QDir().mkpath(folder);
    QByteArray text;
    {
        QLockFile lock(folder + "owner.lock");
        EXPECT_TRUE(lock.tryLock(0));
        QFile file(folder + "owner.lock");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        text = file.readAll();
    }
    QFile file(folder + "owner.lock");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    NameOwner(folder, EndedProcessId());
    return folder;
}

// The file of a socket whose server ended without removing it, as a killed
// office leaves its pipe's.
QString EndedServerSocket(const QString &path)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    EXPECT_LT(size_t(name.size()), sizeof address.sun_path);
    std::copy(name.begin(), name.end(), address.sun_path);
    EXPECT_EQ(::bind(server, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ::close(server);
    return path;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

// A killed run leaves its temporary folder (with a kept print file) and a
// staged output folder beside a destination; the next start removes those
// and nothing else: not the folder of another program still running.
TEST(LeftTemporaryFolders, OnlyThoseOfEndedRunsGoWithTheirStagedFolders)
{
    const ScratchFolder scratch;
    const QString temp = scratch.Path() + "tmp/";
    QDir().mkpath(temp);
    const ProgramTempFolder starting(temp);
    ASSERT_TRUE(starting.IsValid());
    const ProgramTempFolder running(temp);
    ASSERT_TRUE(running.IsValid());
    scratch.Write(running.Path().mid(scratch.Path().size()) + "work-1/print.pdf", "%PDF-1.4 in use");

    const QString killed = KilledRunFolder(temp, "killed");
    scratch.Write("tmp/qarvo-converter-killed/work-1/0a1b2c3d.pdf", "%PDF-1.4 kept print file");
    const QString staged = scratch.Write("out/.qarvo-AbCdEf/report.pdf", "half");
    const QString notStaged = scratch.Write("out/keep/report.pdf", "the user's");
    ASSERT_TRUE(QFile::link(QFileInfo(staged).absolutePath(), killed + "outside-1"));
    ASSERT_TRUE(QFile::link(QFileInfo(notStaged).absolutePath(), killed + "outside-2"));
    QDir().mkpath(scratch.Path() + "sockets");
    const QString socket = EndedServerSocket(scratch.Path() + "sockets/OSL_PIPE_0_x");
    const QString plainFile = scratch.Write("sockets/notes.txt", "the user's");
    ASSERT_TRUE(QFile::link(socket, killed + "outside-3"));
    ASSERT_TRUE(QFile::link(plainFile, killed + "outside-4"));
    scratch.Write("tmp/qarvo-converter-nolock/file", "x");
    scratch.Write("tmp/other-program/file", "x");

    starting.RemoveLeftFolders();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(staged).absolutePath()));
    EXPECT_TRUE(QFileInfo::exists(notStaged));
    EXPECT_FALSE(QFileInfo::exists(socket));
    EXPECT_TRUE(QFileInfo::exists(plainFile));
    EXPECT_TRUE(QFileInfo::exists(running.Path() + "work-1/print.pdf"));
    EXPECT_TRUE(scratch.Exists("tmp/qarvo-converter-nolock/file"));
    EXPECT_TRUE(scratch.Exists("tmp/other-program/file"));
    EXPECT_TRUE(QFileInfo::exists(starting.Path() + "owner.lock"));
}

// A run that ends with nothing kept leaves nothing; one that kept a print
// file leaves its folder with a lock naming it, which the next start
// removes once that program is gone.
TEST(LeftTemporaryFolders, AKeptPrintFileStaysUntilTheNextStart)
{
    const ScratchFolder scratch;
    const QString temp = scratch.Path() + "tmp/";
    QDir().mkpath(temp);
    {
        const ProgramTempFolder clean(temp);
        QDir().mkpath(clean.Path() + "work-1");
    }
    EXPECT_EQ(Entries(temp), QStringList());

    QString kept;
    {
        const ProgramTempFolder failed(temp);
        kept = scratch.Write(failed.Path().mid(scratch.Path().size()) + "work-1/0a1b2c3d.pdf", "%PDF-1.4 kept");
    }
    ASSERT_TRUE(QFileInfo::exists(kept));
    const QString folder = QFileInfo(kept).dir().absolutePath() + "/../";
    ASSERT_TRUE(QFileInfo::exists(folder + "owner.lock"));
    // While it runs, its folder stays.
    const ProgramTempFolder next(temp);
    next.RemoveLeftFolders();
    EXPECT_TRUE(QFileInfo::exists(kept));
    NameOwner(QDir::cleanPath(folder) + '/', EndedProcessId());
    next.RemoveLeftFolders();
    EXPECT_EQ(Entries(temp), QStringList{QFileInfo(QDir::cleanPath(next.Path())).fileName()});
}

// A staged folder in use is remembered, and forgotten when it is gone.
TEST(LeftTemporaryFolders, AnOutsideFolderIsRememberedWhileInUse)
{
    const ScratchFolder scratch;
    const QString folder = scratch.Path() + "out/.qarvo-XyZ123";
    QDir().mkpath(folder);
    RememberOutsidePath(folder);
    const QStringList links =
        QDir(TempFolder()).entryList({"outside-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(QFileInfo(TempFolder() + links.first()).symLinkTarget(), folder);
    ForgetOutsidePath(folder);
    EXPECT_TRUE(
        QDir(TempFolder()).entryList({"outside-*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}
