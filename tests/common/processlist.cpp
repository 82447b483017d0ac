/*
 * Answers questions about processes from /proc/PID/stat, read afresh on each call, so an answer
 * holds only for that moment. A process whose entry cannot be read counts as not running.
 */
#include "tests/common/processlist.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace {
// "pid (comm) state ppid ...": the name may hold blanks, so the fields are split after its ")".
struct ProcessStat
{
    QByteArray name;
    QByteArray state;
    qint64 parent = 0;
};

bool ReadStat(const QString &pid, ProcessStat &stat)
{
    QFile file("/proc/" + pid + "/stat");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    const qsizetype open = text.indexOf('(');
    // The name may itself hold brackets, so the last ")" ends it: "42 (a (b) c) S 7" gives the
    // name "a (b) c", state S and parent 7. Linux cuts this name to 15 characters.
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (open < 0 || close < open || fields.size() < 2)
        return false;
    stat = {text.mid(open + 1, close - open - 1), fields[0], fields[1].toLongLong()};
    return true;
}
} // namespace

bool ProcessRunning(qint64 pid)
{
    ProcessStat stat;
    return ReadStat(QString::number(pid), stat) && stat.state != "Z";
}

QList<qint64> ChildProcesses(qint64 parent, const QByteArray &name)
{
    QList<qint64> children;
    // A folder without a stat file, or a process gone since the listing, fails in ReadStat and is
    // passed over.
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ProcessStat stat;
        if (ReadStat(pid, stat) && stat.name == name && stat.parent == parent && stat.state != "Z")
            children << pid.toLongLong();
    }
    return children;
}
