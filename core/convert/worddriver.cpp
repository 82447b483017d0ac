/*
 * Drives the office application through one conversion. OpenDocument comes first and yields the
 * document, which SaveDocument or PrintDocument then takes over, running the plugin macros around
 * its work and closing the document on success and failure alike. Errors travel as texts, where an
 * empty one means success, and each step runs only if those before it left none. Display alerts go
 * off before the open and come back on when the open fails or the save or print succeeds.
 */
#include "core/convert/worddriver.h"

#include "core/convert/pluginmacros.h"
#include "core/state/formatgroups.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The import questions the office may still ask while it opens a file are
// answered with their first button, in that office only: a dialog of the
// user's own office is never touched.
DialogWatch OpenCallWatch(const QString &officeProgram, qint64 officeProcess)
{
    DialogWatch watch;
    watch.ownProcess = officeProgram;
    // Without a positive process id the list keeps its default, and only the program name tells
    // which office is meant.
    if (officeProcess > 0)
        watch.processIds = {officeProcess};
    watch.ownText = QStringLiteral("WordPerfect");
    watch.macro = QStringLiteral("button#1");
    watch.timeoutMs = 60000;
    return watch;
}

int PagesInRange(int pageCount, const WordPageRange &range)
{
    // Open ends default to the whole document and both ends are clamped to it. Of 10 pages, 3 to
    // 20 gives 8; a range starting at 12 gives 10 - 12 + 1 = -1, which becomes 0.
    const int first = std::max(range.from.value_or(1), 1);
    const int last = std::min(range.to.value_or(pageCount), pageCount);
    return std::max(last - first + 1, 0);
}

} // namespace

WordDriver::WordDriver(WordApplication &application, std::function<void()> endSession, QString pluginModulePath,
                       DialogWatchdogFactory watchdogs)
    : m_application(application)
    , m_endSession(std::move(endSession))
    , m_pluginModulePath(std::move(pluginModulePath))
    , m_watchdogs(std::move(watchdogs))
{
}

WordResult<std::unique_ptr<WordDocument>> WordDriver::OpenDocument(const QString &source, const QString &destination,
                                                                   const ConversionOptionsState &options)
{
    m_application.SetDisplayAlerts(false);
    WordOpenOptions openOptions;
    // Saving after BeforeConversion writes to the source itself, so only pluginSave opens it for
    // writing.
    openOptions.readOnly = !options.pluginSave;
    // A document that needs a password the user did not give fails to open:
    // the office's password request is refused, never asked on screen.
    openOptions.password = options.openPassword;
    openOptions.untitledTitle = QFileInfo(source.trimmed()).fileName();

    WordResult<std::unique_ptr<WordDocument>> opened;
    {
        // The inner scope limits the guard to the Open call; it is gone before the result is
        // looked at.
        DialogWatch watch = OpenCallWatch(m_application.ProcessName(), m_application.ProcessId());
        watch.windowsShown = m_application.ShowsWindows();
        GuardedCall guard(m_watchdogs, watch);
        opened = m_application.Open(source.trimmed(), openOptions);
    }
    if (!opened.Ok()) {
        // Only a failed open ends the session, and the callback may be empty. The later failures
        // in this method close just the document.
        m_application.SetDisplayAlerts(true);
        if (m_endSession)
            m_endSession();
        return opened;
    }
    WordDocument &document = *opened.value;

    // Protection is lifted before the picture links are changed and before a macro can run. On
    // failure the document is closed here, because the caller receives only the error.
    if (!options.workbookProtectPassword.isEmpty()) {
        if (const QString error = document.UnProtect(options.workbookProtectPassword); !error.isEmpty()) {
            document.Close();
            return WordResult<std::unique_ptr<WordDocument>>::Failure(error);
        }
    }

    // The choice goes by the destination's extension in lower case, so "Report.DOC" counts too.
    const QString destinationExtension = QFileInfo(destination).suffix().toLower();
    if (destinationExtension == QLatin1String("doc") || destinationExtension == QLatin1String("rtf")) {
        if (const QString error = EmbedLinkedPictures(document); !error.isEmpty()) {
            document.Close();
            return WordResult<std::unique_ptr<WordDocument>>::Failure(error);
        }
    }

    return opened;
}

// Destinations that keep no picture links get the pictures themselves; a
// picture that cannot be embedded keeps its link.
QString WordDriver::EmbedLinkedPictures(WordDocument &document)
{
    const WordResult<int> count = document.InlineShapeCount();
    if (!count.Ok())
        return count.error;
    // Items are numbered from 1. A shape whose type can't be read is passed over, and only a
    // failed count is reported.
    for (int item = 1; item <= count.value; ++item) {
        const WordResult<int> type = document.InlineShapeType(item);
        if (type.Ok() && type.value == wdInlineShapeLinkedPicture)
            document.BreakInlineShapeLink(item);
    }
    return {};
}

// BeforeConversion (then saving the source when asked) or AfterConversion.
QString WordDriver::RunPluginMacro(WordDocument &document, bool before, const ConversionOptionsState &options)
{
    if (!options.RunsPluginMacros())
        return {};
    QString error = before ? RunBeforeConversion(document, m_pluginModulePath)
                           : RunAfterConversion(document, m_pluginModulePath);
    // Stores what BeforeConversion changed back into the source. It relies on OpenDocument having
    // opened the file writable under the same option.
    if (error.isEmpty() && before && options.pluginSave)
        error = document.Save();
    return error;
}

QString WordDriver::SaveDocument(std::unique_ptr<WordDocument> document, const QString &source,
                                 const QString &destination, int formatNumber, const ConversionOptions &conversion)
{
    const ConversionOptionsState &options = conversion.state;
    // Letter case is ignored so that a destination differing from the source only in case, such as
    // "Plan.doc" and "plan.doc", is not deleted: on some disks both name the same file.
    if (QString::compare(destination, source, Qt::CaseInsensitive) != 0 && QFileInfo::exists(destination))
        QFile::remove(destination);

    QString error;
    if (IsTrackChangesFormat(formatNumber)) {
        // The revision settings must be in place before the copy is saved. Plugin macros do not
        // run for these formats.
        document->SetTrackRevisions(true);
        document->SetPrintRevisions(true);
        document->SetShowRevisions(true);
        error = document->SaveCopyAs(destination, OfficeSaveFormat(formatNumber));
    } else {
        error = RunPluginMacro(*document, true, options);
        // Only a macro that runs after the save may store the document again,
        // and must then write the destination.
        const WordSaveChoices choices{WordTextVariant::Unicode, conversion.directPdf};
        if (error.isEmpty())
            error = options.RunsPluginMacros() ? document->SaveAs(destination, formatNumber, choices)
                                               : document->SaveCopyAs(destination, formatNumber, choices);
        // Runs after the save and before Close, since the macro needs the open document; its error
        // makes the whole save count as failed.
        if (error.isEmpty())
            error = RunPluginMacro(*document, false, options);
    }
    document->Close();
    if (error.isEmpty())
        m_application.SetDisplayAlerts(true);
    return error;
}

WordResult<int> WordDriver::PrintPages(WordDocument &document, const QString &printFile,
                                       const ConversionOptionsState &options)
{
    // The count is taken before the printer is switched, so a failure here leaves the office's
    // printer as it was.
    const WordResult<int> pageCount = document.PageCount();
    if (!pageCount.Ok())
        return pageCount;
    if (const QString error = m_application.SetActivePrinter(QString::fromLatin1(kVirtualPrinterName));
        !error.isEmpty())
        return WordResult<int>::Failure(error);
    const WordPageRange range{options.FirstPage(), options.LastPage()};
    if (const QString error = document.PrintOut(printFile, range); !error.isEmpty())
        return WordResult<int>::Failure(error);
    // The number is worked out from the range and the page count; the print file is not read to
    // confirm it.
    return {PagesInRange(pageCount.value, range), {}};
}

WordResult<int> WordDriver::PrintDocument(std::unique_ptr<WordDocument> document, const QString &printFile,
                                          const ConversionOptionsState &options)
{
    // Runs before the printer is changed, so this early return has no printer to put back.
    if (const QString error = RunPluginMacro(*document, true, options); !error.isEmpty()) {
        document->Close();
        return WordResult<int>::Failure(error);
    }

    // Remembered because PrintPages switches the office to the virtual printer; it is set again
    // below whether or not the printing worked.
    const QString previousPrinter = m_application.ActivePrinter();
    WordResult<int> printed = PrintPages(*document, printFile, options);
    // An AfterConversion error is stored in the result, so a print that worked is still reported
    // as failed and the alerts are not turned back on.
    if (printed.Ok())
        printed.error = RunPluginMacro(*document, false, options);
    document->Close();
    m_application.SetActivePrinter(previousPrinter);
    if (printed.Ok())
        m_application.SetDisplayAlerts(true);
    return printed;
}
