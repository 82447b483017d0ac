#include "core/state/conversionlog.h"

#include "support/files/lockedappend.h"
#include "support/text/textlib.h"
#include "support/translation/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// One line per entry, every line ending in CR LF; a line break inside an
// entry gets the same line end, so the file reads back consistently.
QByteArray FileText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += SplitLines(line).join(kCrLf) + kCrLf;
    return text.toUtf8();
}

QStringList LinesOf(const QByteArray &content)
{
    return TextLines(QString::fromUtf8(content));
}
} // namespace

ConversionLog::ConversionLog(const QString &folder, bool createLogFile, Clock clock, QObject *parent)
    : QObject(parent), m_folder(folder), m_createLogFile(createLogFile), m_clock(std::move(clock))
{
}

QString ConversionLog::ErrorLinesText() const
{
    return CrLfLines(m_errorLines);
}

QDateTime ConversionLog::Now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString ConversionLog::TimeText() const
{
    return Now().time().toString(QStringLiteral("HH:mm:ss"));
}

QString ConversionLog::DayLogPath() const
{
    return QDir(m_folder).filePath(QString::asprintf("%02d.log", Now().date().day()));
}

QString ConversionLog::ErrorLogPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("error.log"));
}

void ConversionLog::LoadDayLog()
{
    const QString path = DayLogPath();
    const QFileInfo info(path);
    if (!info.exists())
        return;
    const QDate written = info.lastModified().date();
    const QDate today = Now().date();
    // A day log of an earlier month (or year) is that day's old log.
    if (written.year() != today.year() || written.month() != today.month()) {
        QFile::remove(path);
        return;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        m_lines += LinesOf(file.readAll());
}

void ConversionLog::AppendLine(const QString &line, LineKind kind)
{
    m_lines.append(line);
    // Each line reaches the day log at once, appended under the file's own
    // lock, so runs of several processes keep all their lines.
    if (m_createLogFile) {
        const QString path = DayLogPath();
        if (const QString error = AppendLocked(path, FileText({line})); !error.isEmpty())
            ReportFailedWrite(path, error);
    }
    Q_EMIT LineAdded(line, kind);
}

void ConversionLog::ClearErrorLines()
{
    m_errorLines.clear();
}

void ConversionLog::AddLogLine(const QString &text)
{
    AppendLine(text, LineKind::Info);
}

void ConversionLog::AddTimedLine(const QString &text)
{
    AddLogLine(TimeText() + QStringLiteral("        ") + text);
}

void ConversionLog::AddSuccessLine(const QString &source, const QString &destination, const QString &note)
{
    const QString line = Tr("%1        successfully convert %2 to %3").arg(TimeText(), source, destination);
    AddLogLine(note.isEmpty() ? line : line + QStringLiteral(", ") + note);
}

void ConversionLog::AddErrorLine(const QString &message)
{
    m_errorLines.append(message);
    AppendLine(TimeText() + QStringLiteral("   ") + message, LineKind::Error);
    SaveLogFiles();
}

void ConversionLog::SaveLogFiles()
{
    if (!m_createLogFile || m_errorLines.isEmpty())
        return;
    // Written aside and renamed, so a failed write leaves the old file whole.
    QSaveFile file(ErrorLogPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(FileText(m_errorLines)) < 0 || !file.commit())
        ReportFailedWrite(ErrorLogPath(), file.errorString());
}

void ConversionLog::ReportFailedWrite(const QString &path, const QString &reason)
{
    const QString text = Tr("Can't write %1: %2").arg(QDir::toNativeSeparators(path), reason);
    Q_EMIT SaveFailed(Tr("Error, reason is %1").arg(text));
}
