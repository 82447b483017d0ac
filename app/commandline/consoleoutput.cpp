#include "app/commandline/consoleoutput.h"

#include "core/batch/conversionqueue.h"

#include <cstdio>
#include <cwchar>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// Without a size (a terminal that tells none), the usual one.
constexpr int kDefaultColumns = 80;
const QString kElision = QStringLiteral("...");

int TerminalColumns()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return kDefaultColumns;
}

// Columns a code point takes on a terminal (East Asian wide characters two).
int ColumnsOf(uint codePoint)
{
    const int columns = ::wcwidth(wchar_t(codePoint));
    return columns < 0 ? 1 : columns;
}

int ColumnsOf(const QString &text)
{
    int columns = 0;
    for (const uint codePoint : text.toUcs4())
        columns += ColumnsOf(codePoint);
    return columns;
}

void Write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

ConsoleOutput::ConsoleOutput(ConversionLog &log, ConversionQueue &queue, bool infoLines, QObject *parent)
    : QObject(parent)
    , m_terminal(::isatty(STDERR_FILENO) == 1)
    , m_infoLines(infoLines)
{
    connect(&log, &ConversionLog::LineAdded, this, &ConsoleOutput::ShowLine);
    connect(&queue, &ConversionQueue::FileStarted, this, &ConsoleOutput::ShowProgress);
}

ConsoleOutput::~ConsoleOutput()
{
    ClearProgress();
}

void ConsoleOutput::PrintText(const QString &text)
{
    Write(stdout, text);
}

void ConsoleOutput::PrintErrorLine(const QString &line)
{
    Write(stderr, line + '\n');
}

void ConsoleOutput::ShowLine(const QString &line, ConversionLog::LineKind kind)
{
    const bool error = kind == ConversionLog::LineKind::Error;
    if (!error && !m_infoLines)
        return;
    ClearProgress();
    Write(error ? stderr : stdout, line + '\n');
}

void ConsoleOutput::ShowProgress(const ConversionProgress &progress)
{
    if (!m_terminal)
        return;
    // One column stays free: a line that fills the last one wraps on some terminals.
    Write(stderr, "\r\033[K" + ProgressLine(progress, TerminalColumns() - 1));
    m_progressShown = true;
}

void ConsoleOutput::ClearProgress()
{
    if (m_progressShown)
        Write(stderr, QStringLiteral("\r\033[K"));
    m_progressShown = false;
}

QString ProgressLine(const ConversionProgress &progress, int columns)
{
    const QString head = QStringLiteral("%1 of %2: ").arg(progress.number).arg(progress.count);
    QString line = head + progress.source;
    if (ColumnsOf(line) <= columns)
        return line;
    // The source loses code points from its start until the rest fits.
    const QList<uint> source = progress.source.toUcs4();
    int room = columns - ColumnsOf(head) - ColumnsOf(kElision);
    qsizetype first = source.size();
    while (first > 0 && room - ColumnsOf(source[first - 1]) >= 0)
        room -= ColumnsOf(source[--first]);
    line = head + kElision + QString::fromUcs4(reinterpret_cast<const char32_t *>(source.constData()) + first, source.size() - first);
    // A terminal narrower than the number itself: the line is cut.
    while (!line.isEmpty() && ColumnsOf(line) > columns)
        line.chop(1);
    return line;
}
