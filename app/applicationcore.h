#pragma once

#include "batchconverter.h"
#include "conversionlog.h"
#include "conversionoptions.h"
#include "destinationformatlist.h"
#include "manuallist.h"
#include "outputformatsettings.h"
#include "settings.h"
#include "watchlist.h"

#include <QObject>
#include <memory>

class DocumentDispatcher;
class GhostscriptRenderer;
class OfficeSession;
class WordApplicationFactory;

// Every process-wide object of a run, owned in one place and free of
// widgets: the settings, the log, the format list, the manual list with its
// option state, the output format settings, the office session with the
// Ghostscript renderer and the dispatcher, and the batch driver. The window,
// the command line and the automation service all work on this one object.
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
    BatchConverter &Batch() { return *m_batch; }
    // The folder watches (loaded from "watcher.ini" at start, none running).
    WatchList &Watches() { return m_watches; }

    // Loads the settings and asks the word processor for its version and
    // converters; an error text when it cannot be reached (also recorded as
    // an error line).
    QString BuildDestinationFormatList();
    // The user picked a format: it becomes the stored choice.
    void ChooseDestinationFormat(int position);

    // The office's major version for the error report; empty while the office
    // has not been reached.
    QString OfficeVersionText() const;

    // Quits the office, saves the logs and the settings; returns the exit
    // code (the number of error lines, at most 255).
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
    WatchList m_watches;
    std::unique_ptr<WordApplicationFactory> m_office;
    std::unique_ptr<GhostscriptRenderer> m_renderer;
    std::unique_ptr<OfficeSession> m_session;
    std::unique_ptr<DocumentDispatcher> m_dispatcher;
    std::unique_ptr<BatchConverter> m_batch;
    int m_officeMajorVersion = -1;
};
