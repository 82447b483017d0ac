/*
 * Prints the lines of a command-line run and one progress line that overwrites itself, driven by
 * signals of the log and the queue. The progress line ends without a line feed, so a log line has
 * to erase it first; m_progressShown remembers whether there is one to erase.
 */
#include "app/consoleoutput.h"

#include "core/conversionqueue.h"

#include <cstdio>
#include <unistd.h>

namespace {
void Write(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once, since a progress line without a line feed could otherwise wait in the
    // stream's buffer.
    std::fflush(stream);
}
} // namespace

ConsoleOutput::ConsoleOutput(ConversionLog &log, ConversionQueue &queue, QObject *parent)
    : QObject(parent)
    , m_terminal(::isatty(STDERR_FILENO) == 1)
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
    ClearProgress();
    Write(kind == ConversionLog::LineKind::Error ? stderr : stdout, line + '\n');
}

void ConsoleOutput::ShowProgress(const ConversionProgress &progress)
{
    if (!m_terminal)
        return;
    // "\r" goes back to the first column and "\033[K" erases to the end, so a short file name
    // leaves no rest of a longer one.
    Write(stderr,
          QStringLiteral("\r\033[K%1 of %2: %3").arg(progress.number).arg(progress.count).arg(progress.source));
    m_progressShown = true;
}

void ConsoleOutput::ClearProgress()
{
    if (m_progressShown)
        Write(stderr, QStringLiteral("\r\033[K"));
    m_progressShown = false;
}
