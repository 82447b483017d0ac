#include "postscript/ghostscriptserver.h"

#include "postscript/ghostscriptrunner.h"
#include "support/execvectors.h"
#include "support/filelib.h"
#include "support/programtempfolder.h"
#include "support/translation.h"

#include "core/outputfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// One pass waits this long for output, then checks the bound and the stop request.
constexpr int kPassMilliseconds = 10;
// The page files of a job, in the server's folder.
constexpr char kPagePattern[] = "/page-%d";

// A PostScript string literal of a path: only its delimiters, the escape and
// bytes outside printable ASCII are escaped, so any name arrives as it is.
QByteArray PostScriptString(const QString &text)
{
    QByteArray literal("(");
    for (const char c : QFile::encodeName(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\')
            literal += '\\';
        if (byte < 0x20 || byte >= 0x7f)
            literal += '\\' + QByteArray::number(byte, 8).rightJustified(3, '0');
        else
            literal += c;
    }
    return literal + ')';
}

bool WriteAll(int socket, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Across file systems this is a copy, which can fail on a full disk: named
// by the output, not by this server's own folder.
QString MovedInto(const QString &written, const QString &output)
{
    const QString error = MoveFile(written, output);
    return error.isEmpty() ? QString() : Tr("Can't write %1: %2").arg(output, error);
}

} // namespace

GhostscriptServer::GhostscriptServer(const QString &program, const QStringList &deviceArguments)
    : m_program(program)
    , m_deviceArguments(deviceArguments)
    , m_folder(TempFolder() + QStringLiteral("gs-server-XXXXXX"))
    , m_jobEnd("QARVO-JOB-END-" + QUuid::createUuid().toByteArray(QUuid::Id128))
{
    Start();
}

GhostscriptServer::~GhostscriptServer()
{
    Kill();
}

void GhostscriptServer::Start()
{
    if (!m_folder.isValid())
        return;
    const QString jobs = m_folder.filePath(QStringLiteral("jobs.ps"));
    if (!QFile::copy(QStringLiteral(":/postscript/jobserver.ps"), jobs))
        return;
    // Each job reads in the program's temporary folder, where the print files
    // and stamps are, and writes in this folder only; Run moves its output into place.
    // Neither -dBATCH nor "-": after the procedures Ghostscript reads its
    // standard input line by line as it comes ("-" would wait for whole blocks).
    QStringList arguments{QStringLiteral("-dNOPAUSE"), QStringLiteral("-dNOPROMPT"), QStringLiteral("-dSAFER"),
                          "--permit-file-read=" + TempFolder() + '*', "--permit-file-write=" + m_folder.path() + '/',
                          "-sQarvoJobEnd=" + QString::fromLatin1(m_jobEnd)};
    if (!m_deviceArguments.isEmpty()) {
        // The device arguments may hold the PDF passwords: never on the process list.
        QFile argumentFile(m_folder.filePath(QStringLiteral("device.args")));
        const QByteArray text = GhostscriptArgumentFile(m_deviceArguments);
        if (!argumentFile.open(QIODevice::WriteOnly) || argumentFile.write(text) != text.size())
            return;
        arguments << '@' + argumentFile.fileName();
    }
    arguments << QStringLiteral("-sOutputFile=/dev/null") << jobs;

    const ExecVectors exec(m_program, arguments, m_folder.path());

    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        return;
    const pid_t parent = ::getpid();
    const pid_t pid = StartChildForExec([&] {
        // A process group of its own, so that a kill reaches all of it, and
        // death with this process even when it is killed: the end of its
        // standard input would not reach a stopped Ghostscript.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ResetSignalsForExec();
        ::dup2(sockets[1], STDIN_FILENO);
        ::dup2(sockets[1], STDOUT_FILENO);
        ::dup2(sockets[1], STDERR_FILENO);
        ::execve(exec.Argv()[0], exec.Argv(), exec.Envp());
    });
    ::close(sockets[1]);
    if (pid < 0) {
        ::close(sockets[0]);
        return;
    }
    m_pid = pid;
    m_socket = sockets[0];
}

void GhostscriptServer::Kill()
{
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGKILL);
    while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    ::close(m_socket);
    m_pid = -1;
    m_socket = -1;
}

CapturedRun GhostscriptServer::Run(const QStringList &inputs, const QString &output, int timeoutSeconds,
                                   const std::function<bool()> &stopRequested, Output kind)
{
    CapturedRun run;
    if (!IsRunning())
        return run;
    const bool pages = kind == Output::PageFiles;
    // The folder's name is taken literally, the page number goes after it.
    const QString written = pages ? QString(m_folder.path()).replace('%', QLatin1String("%%")) + kPagePattern
                                  : m_folder.filePath(QStringLiteral("job-output")).replace('%', QLatin1String("%%"));
    RemoveFileIfPresent(m_folder.filePath(QStringLiteral("job-output")));
    for (const QString &page : PageFilesWritten())
        RemoveFileIfPresent(page);
    QByteArray job("[");
    for (const QString &input : inputs)
        job += PostScriptString(input) + ' ';
    job += "] " + PostScriptString(written) + (pages ? " QarvoPageJob\n" : " QarvoJob\n");
    if (!WriteAll(m_socket, job)) {
        Kill();
        run.outcome = CapturedRun::Outcome::Crashed;
        run.failure = CapturedRunFailure(run.outcome, m_program, timeoutSeconds);
        return run;
    }
    // A leading line break lets the end line be found at the very start too.
    QByteArray text("\n");
    const int seconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultProgramTimeoutSeconds;
    const int status = ReadJobOutput(text, seconds, stopRequested, run);
    text.remove(0, 1);
    if (status < 0) {
        Kill();
        run.text = CapturedOutputText(text);
        run.failure = CapturedRunFailure(run.outcome, m_program, seconds);
        return run;
    }
    run.outcome = CapturedRun::Outcome::Finished;
    run.exitCode = status;
    m_hasServed = true;
    // What a failed job wrote is no output.
    if (status == 0) {
        // Worded as Ghostscript words its errors, so it is reported as one.
        if (const QString error = pages ? MovePageFiles(output) : MoveOneFile(output); !error.isEmpty()) {
            text += "Error: " + error.toUtf8() + '\n';
            run.exitCode = 1;
        }
    }
    for (const QString &page : PageFilesWritten())
        RemoveFileIfPresent(page);
    run.text = CapturedOutputText(text);
    return run;
}

QString GhostscriptServer::MoveOneFile(const QString &output)
{
    const QString written = m_folder.filePath(QStringLiteral("job-output"));
    if (!QFile::exists(written))
        return QString();
    return MovedInto(written, output);
}

// The device counts pages over all the jobs of the server: this job's pages
// are the files there now, in the order of their numbers.
QString GhostscriptServer::MovePageFiles(const QString &pattern)
{
    const QStringList written = PageFilesWritten();
    for (qsizetype index = 0; index < written.size(); ++index) {
        if (QString error = MovedInto(written.at(index), FormatPageNumber(pattern, int(index + 1)));
            !error.isEmpty())
            return error;
    }
    return QString();
}

QStringList GhostscriptServer::PageFilesWritten() const
{
    const QString prefix = QString::fromLatin1(kPagePattern).mid(1).chopped(2);
    QDir folder(m_folder.path());
    QList<std::pair<int, QString>> numbered;
    for (const QString &name : folder.entryList({prefix + '*'}, QDir::Files)) {
        bool ok = false;
        const int number = name.mid(prefix.size()).toInt(&ok);
        if (ok)
            numbered.append({number, folder.filePath(name)});
    }
    std::sort(numbered.begin(), numbered.end());
    QStringList files;
    for (const auto &page : std::as_const(numbered))
        files << page.second;
    return files;
}

int GhostscriptServer::ReadJobOutput(QByteArray &output, int timeoutSeconds,
                                     const std::function<bool()> &stopRequested, CapturedRun &run)
{
    const QDeadlineTimer deadline{std::chrono::seconds(timeoutSeconds)};
    const QByteArray endLine = '\n' + m_jobEnd + ' ';
    for (;;) {
        pollfd ready{m_socket, POLLIN, 0};
        if (::poll(&ready, 1, kPassMilliseconds) > 0) {
            char buffer[16384];
            const ssize_t n = ::read(m_socket, buffer, sizeof buffer);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                run.outcome = CapturedRun::Outcome::Crashed;
                return -1;
            }
            if (n > 0)
                output.append(buffer, n);
            const qsizetype at = output.indexOf(endLine);
            const qsizetype lineEnd = at < 0 ? -1 : output.indexOf('\n', at + endLine.size());
            if (lineEnd >= 0) {
                const int status = output.mid(at + endLine.size(), lineEnd - at - endLine.size()).trimmed().toInt();
                output.truncate(at);
                return status;
            }
        }
        if (deadline.hasExpired()) {
            run.outcome = CapturedRun::Outcome::TimedOut;
            return -1;
        }
        if (stopRequested && stopRequested()) {
            run.outcome = CapturedRun::Outcome::Stopped;
            return -1;
        }
    }
}
