#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// Every log line of this process (the conversion log) and the error messages
// of the current run (the error lines), with the day log files "DD.log" and
// "error.log" that keep them. Used from the main thread only.
class ConversionLog : public QObject
{
    Q_OBJECT
public:
    enum class LineKind { Info, Error };
    Q_ENUM(LineKind)

    // Gives the current local time; tests pass a fixed one.
    using Clock = std::function<QDateTime()>;

    // folder: where the log files live. createLogFile: the "Create Log File"
    // setting; while it is off nothing is written to disk.
    ConversionLog(const QString &folder, bool createLogFile, Clock clock = {}, QObject *parent = nullptr);

    void SetCreateLogFile(bool on) { m_createLogFile = on; }
    bool CreateLogFile() const { return m_createLogFile; }

    const QStringList &Lines() const { return m_lines; }
    const QStringList &ErrorLines() const { return m_errorLines; }
    // The error lines, each ending in CR LF; empty when there are none.
    QString ErrorLinesText() const;
    // A batch of the window starts with no error lines; "error.log" keeps
    // the last errors until new ones replace it.
    void ClearErrorLines();

    // The current time as the log writes it: hh:mm:ss, 24 hours.
    QString TimeText() const;
    // The day log for the current date, e.g. ".../07.log".
    QString DayLogPath() const;
    QString ErrorLogPath() const;

    // At start: takes in today's day log when it was written this month,
    // otherwise deletes it, since its day has come round again.
    void LoadDayLog();
    // Adds a finished line (the caller has put in the time when it wants one).
    void AddLogLine(const QString &text);
    // "<time>        <text>": a line that tells what the program does.
    void AddTimedLine(const QString &text);
    // "<time>        successfully convert <source> to <destination>".
    // note, when given, follows the destination after a comma.
    void AddSuccessLine(const QString &source, const QString &destination, const QString &note = {});
    // Keeps the message as an error line, logs it after the time, saves the files.
    void AddErrorLine(const QString &message);
    // Writes "error.log" (when there are error lines), replaced, unless
    // "Create Log File" is off; the day log already has every line, since
    // each is appended as it is added. A failed write is reported by SaveFailed.
    void SaveLogFiles();

Q_SIGNALS:
    // Each line as it is added, for the log boxes and the command line.
    void LineAdded(const QString &line, ConversionLog::LineKind kind);
    // "Error, reason is ..." for a log file that could not be written.
    void SaveFailed(const QString &message);

private:
    QDateTime Now() const;
    void AppendLine(const QString &line, LineKind kind);
    void ReportFailedWrite(const QString &path, const QString &reason);

    QString m_folder;
    bool m_createLogFile;
    Clock m_clock;
    QStringList m_lines;
    QStringList m_errorLines;
};
