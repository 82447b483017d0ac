#pragma once

#include "conversionlog.h"
#include "conversionoptions.h"
#include "conversionqueue.h"
#include "conversionrequest.h"
#include "destinationformatlist.h"
#include "manuallist.h"
#include "outputformatsettings.h"
#include "settings.h"

#include <QObject>
#include <memory>

class GhostscriptRenderer;
class WordApplicationFactory;

// Every process-wide object of a run, owned in one place and free of
// widgets: the settings, the log, the format list, the manual list with its
// option state, the output format settings, and the conversion queue with
// the office and Ghostscript behind it. The window, the command line, watched
// folders and the automation service all work on this one object.
class ApplicationCore : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationCore(QObject *parent = nullptr);
    ~ApplicationCore() override;

    Settings &AppSettings() { return m_settings; }
    ConversionLog &Log() { return m_log; }
    DestinationFormatList &Formats() { return m_formats; }
    ManualList &List() { return m_list; }
    ConversionOptionsState &Options() { return m_options; }
    OutputFormatSettings &OutputSettings() { return m_outputSettings; }
    ConversionQueue &Queue() { return *m_queue; }

    // A request for the queue as the window's controls stand: the selected
    // destination format, the option state, the output format settings and
    // the "Delete Source File" setting.
    ConversionRequest MakeRequest(ConversionSource source, const QString &destination) const;

    // Loads the settings and asks the word processor for its version and
    // converters; an error text when it cannot be reached (also recorded as
    // an error line).
    QString BuildDestinationFormatList();
    // The user picked a format: it becomes the stored choice.
    void ChooseDestinationFormat(int position);

    // The office's major version for the error report; empty while the office
    // has not been reached.
    QString OfficeVersionText() const;

    // Ends the queue (a running batch after its files in flight) and the
    // offices, saves the logs and the settings; returns the exit code (the
    // number of error lines, at most 255).
    int Shutdown();
    // The process exit code for a number of error lines: one byte, so it
    // stops at 255 instead of wrapping to success.
    static int ExitCodeFor(qsizetype errorLines);

private:
    void ApplySettings();

    Settings m_settings;
    ConversionLog m_log;
    DestinationFormatList m_formats;
    ManualList m_list;
    ConversionOptionsState m_options;
    OutputFormatSettings m_outputSettings;
    std::unique_ptr<WordApplicationFactory> m_office;
    std::unique_ptr<GhostscriptRenderer> m_renderer;
    std::unique_ptr<ConversionQueue> m_queue;
    int m_officeMajorVersion = -1;
};
