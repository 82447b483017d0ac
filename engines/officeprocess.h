#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <mutex>
#include <sys/types.h>

// One soffice.bin in a process group of its own, so that a kill reaches every
// process it started. The owner of the object owns the process: the
// destructor kills what still runs, and the office is killed when the program
// ends, however.
class OfficeProcess
{
public:
    OfficeProcess() = default;
    OfficeProcess(const OfficeProcess &) = delete;
    OfficeProcess &operator=(const OfficeProcess &) = delete;
    ~OfficeProcess();

    // Starts the program with its output into logFile and tempFolder as its
    // TMPDIR; empty on success.
    QString Start(const QString &program, const QStringList &arguments, const QString &logFile,
                  const QString &tempFolder);
    pid_t Pid() const { return m_pid; }
    // True once the process has ended; it is reaped then.
    bool HasEnded();
    // The exit code, or -1 when a signal ended it.
    int ExitCode();
    bool WaitForEnd(int milliseconds);
    // SIGKILL to the whole group; safe from any thread.
    void KillGroup();
    // Resident memory of the process in bytes; -1 once it has ended or when
    // the kernel does not tell.
    qint64 ResidentBytes();

private:
    bool ReapLocked();

    std::mutex m_mutex;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = 0;
};
