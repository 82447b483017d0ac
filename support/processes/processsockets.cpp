#include "support/processes/processsockets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <unistd.h>

namespace {

// The inodes of the sockets among the process's open files ("socket:[1234]").
QSet<QByteArray> SocketInodes(qint64 processId)
{
    QSet<QByteArray> inodes;
    const QString folder = QStringLiteral("/proc/%1/fd/").arg(processId);
    for (const QString &entry : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const ssize_t length = readlink(QFile::encodeName(folder + entry).constData(), target, sizeof target);
        const QByteArray link(target, length > 0 ? length : 0);
        if (link.startsWith("socket:[") && link.endsWith(']'))
            inodes.insert(link.mid(8, link.size() - 9));
    }
    return inodes;
}

} // namespace

QStringList BoundSocketFiles(qint64 processId)
{
    const QSet<QByteArray> inodes = SocketInodes(processId);
    QStringList files;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (inodes.isEmpty() || !table.open(QIODevice::ReadOnly))
        return files;
    // Num RefCount Protocol Flags Type St Inode [Path]: the path, which may hold
    // blanks, ends the line; an abstract socket's starts with '@' and is no file.
    static const QRegularExpression row(QStringLiteral(R"(^\s*(?:\S+\s+){6}(\d+)\s+(/.*)$)"));
    // A file of /proc tells no size: read to its end.
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QRegularExpressionMatch match = row.match(QFile::decodeName(line));
        if (match.hasMatch() && inodes.contains(match.captured(1).toLatin1()) && !files.contains(match.captured(2)))
            files << match.captured(2);
    }
    return files;
}
