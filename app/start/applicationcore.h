#pragma once

#include "app/services/watchownership.h"
#include "app/settings.h"
#include "core/batch/conversionqueue.h"
#include "core/batch/conversionrequest.h"
#include "core/metrics/conversionmetrics.h"
#include "core/metrics/officeroster.h"
#include "core/state/conversionlog.h"
#include "core/state/conversionoptions.h"
#include "core/state/destinationformatlist.h"
#include "core/state/manuallist.h"
#include "postscript/settings/outputformatsettings.h"
#include "watch/watchconversion.h"
#include "watch/watchintake.h"
#include "watch/watchlist.h"

#include <QObject>
#include <memory>

class GhostscriptRenderer;

// What a route chose for its request besides source and destination: the
// position of its format in the destination format list, its options and
// its output format settings, as values of its own.
struct RequestChoices
{
    int formatPosition = -1;
    ConversionOptionsState options;
    OutputFormatSettings outputSettings;
};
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
    // The figures of every route's conversions and the offices running, for
    // the health and metrics answers.
    ConversionMetrics &Metrics() { return m_metrics; }
    OfficeRoster &Offices() { return m_offices; }
    // The folder watches (loaded from "watcher.ini" at start, none running)
    // and the intake of the files they report.
    WatchList &Watches() { return m_watches; }
    WatchIntake &Intake() { return m_intake; }
    // Starts every enabled watch and takes up the files that the last run
    // of the watches left unconverted, unless another process of the user
    // runs the watches (a log line says so).
    void StartWatches();
    // Stops the watches and ends their conversions at the files in flight,
    // which are finished and get their lines; every other watched file stays
    // in the journal for the next start.
    void FinishWatchedFiles();

    // The window's choices as its controls stand: the selected destination
    // format, the option state, the output format settings. Other routes
    // start from ChoicesAt with the format they looked up, and change their
    // copy only.
    RequestChoices WindowChoices() const { return ChoicesAt(m_formats.SelectedPosition()); }
    RequestChoices ChoicesAt(int formatPosition) const;
    // A request for the queue with these choices and the "Delete Source
    // File" setting.
    ConversionRequest MakeRequest(ConversionSource source, const QString &destination,
                                  const RequestChoices &choices) const;

    // Loads the settings and asks the word processor for its version and
    // converters; an error text when it cannot be reached (also recorded as
    // an error line).
    QString BuildDestinationFormatList();
    // The user picked a format: it becomes the stored choice.
    void ChooseDestinationFormat(int position);

    // The office's major version for the error report; empty while the office
    // has not been reached.
    QString OfficeVersionText() const;

    // Stops the watches, ends the queue (a running batch after its files in
    // flight) and the offices, saves the logs and the settings; returns the
    // exit code (the number of error lines, at most 255).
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
    WatchIntake m_intake;
    WatchOwnership m_watchOwnership;
    // Before the offices and the queue, which report to them until they end.
    ConversionMetrics m_metrics;
    OfficeRoster m_offices{m_metrics};
    std::unique_ptr<WordApplicationFactory> m_office;
    std::unique_ptr<GhostscriptRenderer> m_renderer;
    std::unique_ptr<ConversionQueue> m_queue;
    std::unique_ptr<WatchConversion> m_watchConversion;
    int m_officeMajorVersion = -1;
};
