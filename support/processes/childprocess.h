#pragma once

#include "support/result.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <sys/types.h>

// Ghostscript on a huge file may run for minutes; anything longer is hung.
inline constexpr int kDefaultProgramTimeoutSeconds = 600;

// The bound of a wait on a program in seconds: one that is not positive
// would stop every program at once, so it means the default.
int ProgramTimeoutSeconds(int seconds);

// One program this process starts, with an argument vector (never through a
// shell) and the environment of every child (support/processes/childenvironment.h).
// It leads a session of its own, so one kill reaches every process it
// started. Started without copying this process's memory (vfork), from a
// thread that lives as long as the process, so its death signal fires when
// the process ends, whichever thread started it. Any thread may ask whether
// it ended, kill it or read its memory; one thread waits.
class ChildProcess
{
public:
    // Where the program's standard streams go.
    enum class Streams {
        // Those of this process (a program that outlives the wait: the desktop's opener).
        Inherited,
        // No input; output and errors merged, in the order written, into Output().
        Captured,
        // No input; output and errors appended to the log file.
        LogFile,
        // Input, output and errors on one end of a socket pair; Channel() is the other end.
        Socket,
    };

    struct Options
    {
        QString program; // a name without "/" is looked for on the PATH
        QStringList arguments;
        Streams streams = Streams::Captured;
        QString logFile;       // with Streams::LogFile
        QString workingFolder; // empty: this process's
        QString tempFolder;    // its TMPDIR; empty: the one of every child
        // Killed by the kernel when this process ends, even by a kill, and by
        // the destructor: no program outlives the converter.
        bool diesWithParent = true;
    };

    // How a wait ended.
    enum class WaitEnd { Ended, Answered, TimedOut, Stopped };

    ChildProcess() = default;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    // A program that dies with this process is killed and reaped.
    ~ChildProcess();

    // Starts the program (after the one started before has been reaped);
    // its process id, or why it could not start (the system's words).
    Result<pid_t> Start(const Options &options);
    pid_t Pid() const { return m_pid; }
    // This side of the socket pair of Streams::Socket; -1 otherwise.
    int Channel() const { return m_streams == Streams::Socket ? m_channel : -1; }

    // Waits until the program ends, answered() says that the output read so
    // far is enough, the deadline passes or stopRequested answers true
    // (asked every few milliseconds). It kills nothing.
    WaitEnd Wait(QDeadlineTimer deadline, const std::function<bool()> &stopRequested = {},
                 const std::function<bool()> &answered = {});
    // What the program wrote so far on its captured streams or socket.
    QByteArray &Output() { return m_output; }

    // True once the program has ended; it is reaped then.
    bool HasEnded();
    // The exit code, or -1 while it runs or when a signal ended it.
    int ExitCode();
    // Whether a signal ended it.
    bool Crashed();
    // SIGKILL to its whole session.
    void KillGroup();
    // Kills it and reaps it, with a bound, keeping what it wrote.
    void Kill();
    // Leaves a program that does not die with this process to run on; it is
    // reaped when it ends.
    void Release();
    // Resident memory in bytes; -1 once it has ended or when the kernel does not tell.
    qint64 ResidentBytes();

private:
    bool ReapLocked();
    void ReadAvailable();
    void CloseDescriptors();

    std::mutex m_mutex;
    Streams m_streams = Streams::Captured;
    bool m_diesWithParent = true;
    pid_t m_pid = -1;
    bool m_ended = true;
    int m_status = 0;
    int m_pidfd = -1;
    int m_channel = -1;
    bool m_channelOpen = false;
    QByteArray m_output;
};
