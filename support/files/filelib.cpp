#include "support/files/filelib.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMultiHash>
#include <QPair>
#include <QThread>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr unsigned long kRetryMilliseconds = 1000;

using FileIdentity = QPair<dev_t, ino_t>;
using Folder = std::unique_ptr<DIR, int (*)(DIR *)>;

// Opens a folder below an open folder; null when it is gone or not ours to read.
Folder OpenFolderAt(int parent, const char *name)
{
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Folder opened(folder < 0 ? nullptr : fdopendir(folder), closedir);
    if (folder >= 0 && !opened)
        close(folder);
    return opened;
}

// The access mode of an open file as /proc/PID/fdinfo/FD reports it in "flags:" (octal).
bool OpenForWriting(int processFolder, const char *descriptor)
{
    const std::string path = std::string("fdinfo/") + descriptor;
    const int info = openat(processFolder, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (info < 0)
        return false;
    char text[512];
    const ssize_t size = read(info, text, sizeof text - 1);
    close(info);
    if (size <= 0)
        return false;
    text[size] = '\0';
    const char *flags = std::strstr(text, "flags:");
    return flags && (std::strtol(flags + 6, nullptr, 8) & O_ACCMODE) != O_RDONLY;
}

// Moves the wanted files that one process has open for writing into inUse.
void TakeFilesOpenedBy(int processFolder, QMultiHash<FileIdentity, QString> &wanted, QSet<QString> &inUse)
{
    const Folder descriptors = OpenFolderAt(processFolder, "fd");
    if (!descriptors)
        return;
    while (const dirent *entry = readdir(descriptors.get())) {
        struct stat opened {};
        if (entry->d_name[0] == '.' || fstatat(dirfd(descriptors.get()), entry->d_name, &opened, 0) != 0)
            continue;
        const FileIdentity identity{opened.st_dev, opened.st_ino};
        if (wanted.contains(identity) && OpenForWriting(processFolder, entry->d_name)) {
            for (const QString &path : wanted.values(identity))
                inUse.insert(path);
            wanted.remove(identity);
            if (wanted.isEmpty())
                return;
        }
    }
}

enum class LeaseAnswer { NotInUse, InUse, Unknown };

// The kernel refuses a read lease exactly while some process has the file
// open for writing, so one call answers what a walk over every open file of
// every process would. It cannot answer for another user's file or on a file
// system without leases.
LeaseAnswer AskByLease(const QString &path)
{
    // A writer that opens the file during the moment the lease is held
    // breaks it with SIGIO, whose default would end this process; ignored,
    // the writer's open just waits for the lease's release.
    static const bool ignored = [] {
        struct sigaction current = {};
        if (sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            signal(SIGIO, SIG_IGN);
        return true;
    }();
    Q_UNUSED(ignored);
    // Non-blocking: a fifo would wait for a writer, a file another holder
    // leases would wait for that lease's break.
    const int file = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return LeaseAnswer::Unknown;
    LeaseAnswer answer = LeaseAnswer::Unknown;
    if (fcntl(file, F_SETLEASE, F_RDLCK) == 0) {
        fcntl(file, F_SETLEASE, F_UNLCK);
        answer = LeaseAnswer::NotInUse;
    } else if (errno == EAGAIN) {
        answer = LeaseAnswer::InUse;
    }
    close(file);
    return answer;
}
} // namespace

QSet<QString> FilesInUse(const QStringList &paths)
{
    QSet<QString> inUse;
    // The kernel answers for most files at once; one pass over every open
    // file of every process serves the rest. It walks /proc by open folders
    // rather than by path, as it may run before every conversion.
    QMultiHash<FileIdentity, QString> wanted;
    for (const QString &path : paths) {
        struct stat target {};
        if (::stat(QFile::encodeName(path).constData(), &target) != 0)
            continue;
        // Only a regular file takes a lease.
        const LeaseAnswer answer = S_ISREG(target.st_mode) ? AskByLease(path) : LeaseAnswer::Unknown;
        if (answer == LeaseAnswer::InUse)
            inUse.insert(path);
        else if (answer == LeaseAnswer::Unknown)
            wanted.insert({target.st_dev, target.st_ino}, path);
    }
    const Folder processes(wanted.isEmpty() ? nullptr : opendir("/proc"), closedir);
    if (!processes)
        return inUse;
    while (const dirent *entry = readdir(processes.get())) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        const int processFolder = openat(dirfd(processes.get()), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (processFolder < 0)
            continue;
        TakeFilesOpenedBy(processFolder, wanted, inUse);
        close(processFolder);
        if (wanted.isEmpty())
            break;
    }
    return inUse;
}

bool FileInUse(const QString &path)
{
    return !FilesInUse({path}).isEmpty();
}

bool CopyFileWithRetry(const QString &source, const QString &destination,
                       const std::function<bool()> &stopRequested)
{
    while (FileInUse(source)) {
        if (stopRequested && stopRequested())
            return false;
        QThread::msleep(kRetryMilliseconds);
    }
    if (QFileInfo::exists(destination) && !QFile::remove(destination))
        return false;
    return QFile::copy(source, destination);
}

QString MoveFile(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::rename(source.constData(), target.constData()) == 0)
        return QString();
    if (errno != EXDEV)
        return QString::fromLocal8Bit(std::strerror(errno));
    // A copy of its own: the standard library's words a full disk as an
    // input/output error.
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int error = in < 0 || out < 0 ? errno : 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t read = ::read(in, buffer, sizeof buffer);
        if (read <= 0) {
            error = read < 0 ? errno : 0;
            break;
        }
        for (ssize_t written = 0; written < read && error == 0;) {
            const ssize_t n = ::write(out, buffer + written, size_t(read - written));
            if (n < 0)
                error = errno;
            else
                written += n;
        }
    }
    if (out >= 0 && ::close(out) != 0 && error == 0)
        error = errno;
    if (in >= 0)
        ::close(in);
    if (error == 0)
        ::unlink(source.constData());
    else if (out >= 0)
        ::unlink(target.constData());
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

bool HoldsUndecodableName(const QString &path)
{
    return path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
}

bool RemoveFileIfPresent(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

qint64 FileSizeOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.size() : 0;
}

QString ShellTypeName(const QString &path)
{
    // The type follows from the name, as the shell's does: reading each
    // file's content would make adding thousands of files slow.
    const QMimeDatabase types;
    if (QFileInfo(path).isDir())
        return types.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    return types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment();
}

Result<TextFileContent> ReadTextFile(const QString &path)
{
    TextFileContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<TextFileContent>::Failure(file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Result<TextFileContent>::Failure(file.errorString());
    if (bytes.startsWith("\xFF\xFE")) {
        content.encoding = TextEncoding::Unicode;
        bytes.remove(0, 2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        content.encoding = TextEncoding::UnicodeBigEndian;
        bytes.remove(0, 2);
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        content.encoding = TextEncoding::Utf8;
        bytes.remove(0, 3);
    }
    content.bytes = bytes;
    return {content, {}};
}
