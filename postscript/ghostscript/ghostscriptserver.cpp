#include "postscript/ghostscript/ghostscriptserver.h"

#include "postscript/ghostscript/ghostscriptarguments.h"
#include "postscript/ghostscript/ghostscriptrunner.h"
#include "postscript/ghostscript/ghostscriptversion.h"
#include "support/files/filelib.h"
#include "support/files/programtempfolder.h"
#include "support/translation/translation.h"

#include "core/convert/outputfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <sys/socket.h>

namespace {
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
    GhostscriptStart start;
    start.kind = GhostscriptStart::Kind::Server;
    start.version = GhostscriptVersion(m_program);
    start.deviceArguments = m_deviceArguments;
    start.argumentFile = m_folder.filePath(QStringLiteral("device.args"));
    start.inputs = QStringList{jobs};
    start.readableFolder = TempFolder();
    start.writableFolder = m_folder.path();
    start.jobEnd = QString::fromLatin1(m_jobEnd);
    const GhostscriptCommand command = GhostscriptCommandOf(start);
    if (!command.argumentFileWords.isEmpty()) {
        QFile argumentFile(start.argumentFile);
        const QByteArray text = GhostscriptArgumentFile(command.argumentFileWords);
        if (!argumentFile.open(QIODevice::WriteOnly) || argumentFile.write(text) != text.size())
            return;
    }
    // It dies with this process even when this one is killed: the end of its
    // standard input would not reach a stopped Ghostscript.
    ChildProcess::Options options{m_program, command.arguments, ChildProcess::Streams::Socket};
    options.tempFolder = m_folder.path();
    m_running = m_child.Start(options).Ok();
}

void GhostscriptServer::Kill()
{
    m_child.Kill();
    m_running = false;
}

Result<CapturedRun> GhostscriptServer::Run(const QStringList &inputs, const QString &output, int timeoutSeconds,
                                           const std::function<bool()> &stopRequested, Output kind)
{
    CapturedRun run;
    if (!IsRunning())
        return CapturedRunResult(run, m_program, timeoutSeconds);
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
    if (!WriteAll(m_child.Channel(), job)) {
        Kill();
        run.outcome = CapturedRun::Outcome::Crashed;
        return CapturedRunResult(run, m_program, timeoutSeconds);
    }
    const int seconds = ProgramTimeoutSeconds(timeoutSeconds);
    QByteArray &reply = m_child.Output();
    reply.clear();
    const ChildProcess::WaitEnd end = m_child.Wait(QDeadlineTimer(std::chrono::seconds(seconds)), stopRequested,
                                                   [this, &reply] { return JobEndAt(reply) >= 0; });
    if (end != ChildProcess::WaitEnd::Answered) {
        // A server that ends under a job has crashed.
        run.outcome = end == ChildProcess::WaitEnd::TimedOut ? CapturedRun::Outcome::TimedOut
                      : end == ChildProcess::WaitEnd::Stopped ? CapturedRun::Outcome::Stopped
                                                              : CapturedRun::Outcome::Crashed;
        Kill();
        run.text = CapturedOutputText(reply);
        return CapturedRunResult(run, m_program, seconds);
    }
    const qsizetype at = JobEndAt(reply);
    const qsizetype statusAt = at + m_jobEnd.size() + 1;
    const int status = reply.mid(statusAt, reply.indexOf('\n', statusAt) - statusAt).trimmed().toInt();
    // The line break before the end line is the end line's.
    QByteArray text = reply.left(std::max<qsizetype>(at - 1, 0));
    reply.clear();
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
    return CapturedRunResult(run, m_program, seconds);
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

qsizetype GhostscriptServer::JobEndAt(const QByteArray &output) const
{
    // The end line ends in a line break, and may be the first line.
    const QByteArray line = m_jobEnd + ' ';
    for (qsizetype at = output.indexOf(line); at >= 0; at = output.indexOf(line, at + 1)) {
        if ((at == 0 || output.at(at - 1) == '\n') && output.indexOf('\n', at + line.size()) >= 0)
            return at;
    }
    return -1;
}
