#pragma once

#include "core/conversionlog.h"

#include <QObject>

class ConversionQueue;
struct ConversionProgress;

// Shows a command-line run on the terminal: every log line as it is
// written (error lines on standard error) and, when standard error is a
// terminal, a progress line that names the file being converted.
class ConsoleOutput : public QObject
{
    Q_OBJECT
public:
    ConsoleOutput(ConversionLog &log, ConversionQueue &queue, QObject *parent = nullptr);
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
};
