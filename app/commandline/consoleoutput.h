#pragma once

#include "core/state/conversionlog.h"

#include <QObject>

class ConversionQueue;
struct ConversionProgress;

// Shows a command-line run on the terminal: every log line as it is
// written (error lines on standard error; with infoLines off, only those)
// and, when standard error is a terminal, a progress line that names the
// file being converted, as wide as the terminal.
class ConsoleOutput : public QObject
{
    Q_OBJECT
public:
    ConsoleOutput(ConversionLog &log, ConversionQueue &queue, bool infoLines = true, QObject *parent = nullptr);
    ~ConsoleOutput() override;

    static void PrintText(const QString &text);
    // A line on standard error.
    static void PrintErrorLine(const QString &line);

private:
    void ShowLine(const QString &line, ConversionLog::LineKind kind);
    void ShowProgress(const ConversionProgress &progress);
    void ClearProgress();

    bool m_progressShown = false;
    bool m_terminal = false;
    bool m_infoLines = true;
};

// The progress line for a file, at most columns wide: a source too long
// loses its beginning, its file name stays.
QString ProgressLine(const ConversionProgress &progress, int columns);
