/*
 * Answers questions about files: whether a process is writing to them, their size, type and text.
 * The search for writers compares device and inode numbers of the wanted paths with those of the
 * open descriptors under /proc, and looks at the access mode only where they match. Copying relies
 * on that search to wait until the source has no writer left.
 */
#include "support/filelib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMultiHash>
#include <QPair>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

namespace {
constexpr unsigned long kRetryMilliseconds = 1000;

// The access mode of an open file as /proc reports it in "flags:" (octal).
bool OpenForWriting(const QString &fdInfoPath)
{
    QFile info(fdInfoPath);
    if (!info.open(QIODevice::ReadOnly))
        return false;
    // /proc files report a size of 0, so read until the end rather than by size.
    const QList<QByteArray> lines = info.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("flags:")) {
            bool ok = false;
            const int flags = line.mid(6).trimmed().toInt(&ok, 8);
            // The lowest two bits hold the mode: octal 0100001 gives 1, write only, so true;
            // 0100000 gives 0, read only, so false.
            return ok && (flags & O_ACCMODE) != O_RDONLY;
        }
    }
    return false;
}
} // namespace

QSet<QString> FilesInUse(const QStringList &paths)
{
    // One pass over every open file of every process serves all the paths.
    QMultiHash<QPair<dev_t, ino_t>, QString> wanted;
    // Device and inode identify the file itself, so a writer that opened it through another hard
    // link is found too. Two paths to one file share a key and are reported together; a path that
    // cannot be examined is left out.
    for (const QString &path : paths) {
        struct stat target {};
        if (::stat(QFile::encodeName(path).constData(), &target) == 0)
            wanted.insert({target.st_dev, target.st_ino}, path);
    }
    QSet<QString> inUse;
    if (wanted.isEmpty())
        return inUse;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        // Only the numbered folders of /proc belong to processes.
        if (!pid.front().isDigit())
            continue;
        const QString fdFolder = "/proc/" + pid + "/fd/";
        const QStringList descriptors = QDir(fdFolder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &fd : descriptors) {
            struct stat opened {};
            // A descriptor may be closed between the listing and this call.
            if (::stat(QFile::encodeName(fdFolder + fd).constData(), &opened) != 0)
                continue;
            const QList<QString> matches = wanted.values({opened.st_dev, opened.st_ino});
            // A match that is open only for reading stays in wanted, as a later descriptor may
            // still be a writer.
            if (!matches.isEmpty() && OpenForWriting("/proc/" + pid + "/fdinfo/" + fd)) {
                for (const QString &path : matches)
                    inUse.insert(path);
                // One writer settles the file; once nothing is wanted, the rest of /proc need not
                // be read.
                wanted.remove({opened.st_dev, opened.st_ino});
                if (wanted.isEmpty())
                    return inUse;
            }
        }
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
    // stopRequested is asked only while the source is in use, so a free file is copied without
    // asking. With no function given, the wait lasts until the writer closes the file.
    while (FileInUse(source)) {
        if (stopRequested && stopRequested())
            return false;
        QThread::msleep(kRetryMilliseconds);
    }
    // QFile::copy refuses to overwrite, so an older file has to go first.
    if (QFileInfo::exists(destination) && !QFile::remove(destination))
        return false;
    return QFile::copy(source, destination);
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
    // Folders are tested first, because matching by extension would call a folder named "a.pdf" a
    // PDF document.
    if (QFileInfo(path).isDir())
        return types.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    return types.mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment();
}

TextFileContent ReadTextFile(const QString &path)
{
    TextFileContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = file.errorString();
        return content;
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so only error() tells a partial
    // read from a whole file.
    if (file.error() != QFileDevice::NoError) {
        content.error = file.errorString();
        return content;
    }
    // Without one of these three marks, encoding keeps its default and no byte is removed.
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
    content.ok = true;
    content.bytes = bytes;
    return content;
}
