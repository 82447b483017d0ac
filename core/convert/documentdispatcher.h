#pragma once

#include "core/convert/pdfclaim.h"
#include "core/convert/worddriver.h"
#include "core/interfaces/conversionbackend.h"
#include "core/interfaces/dialogwatchdog.h"

#include <QString>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

class PostScriptRenderer;
class OfficeSession;
class StagedOutput;
class StagingFolders;

struct DispatcherSettings
{
    // Folders of the converter helper and of "plugin.bas", ending in "/";
    // where the program finds them when empty.
    QString helperDir;
    QString pluginDir;
    // Longest wait for the print file, for the printer queue and for a locked source.
    std::chrono::seconds waitBound{120};
    int helperTimeoutSeconds = 600;
    // Jobs in a printer's queue, -1 when it cannot be read; without it the
    // queue is not waited for.
    std::function<int(const QString &printer)> printerJobCount;
    // Reads a PDF output for the marks of what it claims to be (PDF/A,
    // PDF/UA); an output with a claim fails without it.
    PdfClaimCheck pdfClaimCheck;
};

// ConvertDocument: converts one source file into one destination format.
// Print-file sources go straight through Ghostscript for the Ghostscript
// formats; everything else is opened in the word processor and either saved
// in a save format or printed, the print file then finished by Ghostscript or
// made into a picture document. Temporary files live in a private folder of
// the process; the print file of a failed finish is kept there. Through
// StartConversion, a print file's Ghostscript pass runs on another thread
// while the office takes the next file; one pass at a time.
class DocumentDispatcher : public ConversionBackend
{
public:
    DocumentDispatcher(OfficeSession &session, PostScriptRenderer &renderer, DispatcherSettings settings,
                       DialogWatchdogFactory watchdogs = IdleDialogWatchdogs());
    ~DocumentDispatcher() override;

    QString StartOfficeSession() override;
    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const ConversionOptions &options) override;
    QStringList WrittenFiles() const override { return m_writtenFiles; }
    std::shared_future<ConversionEnd> StartConversion(const QString &source, const QString &destination,
                                                      int formatNumber, const ConversionOptions &options) override;
    // The staging folders kept beside the batch's destinations go.
    void EndBatch() override;

    // The private folder of the temporary files, ending in "/"; empty when it cannot be made.
    QString TemporaryFolder();
    // The print file of a destination: a short hash of its file name, ".pdf".
    QString PrintFileOf(const QString &destination);

private:
    std::shared_future<ConversionEnd> Convert(const QString &source, const QString &destination, int formatNumber,
                                              const ConversionOptions &options);
    QString ConvertRoute(const QString &source, StagedOutput &staged, int formatNumber,
                         const ConversionOptions &options);
    QString ConvertInOffice(const QString &source, const QString &destination, int formatNumber,
                            const ConversionOptions &options);
    QString PrintRoute(WordDriver &driver, std::unique_ptr<WordDocument> document, const QString &destination,
                       int formatNumber, const ConversionOptions &options);
    QString WaitForPrintFile(const QString &printFile);
    QString WaitForPrinterQueue();
    QString FinishedPrintFile(const QString &printFile, const QString &error);
    // Moves the outputs into place when the conversion succeeded and its
    // PDF holds what the options claim of it.
    ConversionEnd Committed(StagedOutput &staged, const QString &error, const PdfClaim &claim) const;
    QString GhostscriptProgram();

    OfficeSession &m_session;
    PostScriptRenderer &m_renderer;
    DispatcherSettings m_settings;
    DialogWatchdogFactory m_watchdogs;
    std::unique_ptr<QTemporaryDir> m_temporaryDir;
    std::shared_ptr<StagingFolders> m_stagingFolders;
    // Set by a failed finish, on whichever thread it ran: the folder is then kept.
    std::atomic<bool> m_keepTemporaryFolder = false;
    QStringList m_writtenFiles;
    // The print route's Ghostscript pass, left by the office part to run on.
    std::function<QString()> m_ghostscriptPass;
    // The last pass started, and the print file it reads.
    std::shared_future<ConversionEnd> m_passInFlight;
    QString m_printFileInFlight;
    // Last: its end waits for the passes, which use the members above.
    QThreadPool m_passThread;
};
