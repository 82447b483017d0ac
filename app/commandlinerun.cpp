/*
 * Carries one command-line run from parsed request to submitted batch. Checks come first, and each
 * failure writes its error lines and ends the run before anything is submitted. The stored choices
 * are copied, changed by format, output settings and option switches, and joined with source and
 * destination into one conversion request. That request goes either to the farm or to the local
 * queue, and the end is reported through the same callback in both cases.
 */
#include "app/commandlinerun.h"

#include "app/applicationcore.h"
#include "app/commandline.h"
#include "app/consoleoutput.h"
#include "app/farmsubmit.h"
#include "app/interruptwatcher.h"
#include "files/destinationchoice.h"
#include "postscript/outputsettingsfile.h"
#include "productversion.h"
#include "support/applicationdir.h"
#include "support/filelib.h"
#include "support/processrunner.h"
#include "support/translation.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace {
// Empty when the built-in help text cannot be opened.
QString HelpText()
{
    QFile file(QStringLiteral(":/commandline-help.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// On a terminal the help is printed; started from a desktop without one, the
// help page opens at its command-line section in the browser.
void ShowHelp()
{
    const bool desktop = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (::isatty(STDOUT_FILENO) != 1 && desktop) {
        // The section mark is added after the conversion to a URL; as part of the file path its
        // "#" would be escaped.
        const QString page = QUrl::fromLocalFile(ResourceDir() + "help.htm").toString() + "#Faq";
        if (RunProgram(QStringLiteral("xdg-open"), {page}) != 0)
            return;
    }
    ConsoleOutput::PrintText(HelpText());
}

} // namespace

// The helper below moves the callback away, so it may run once at most: return right after calling
// it, and do not call it after the callback has been handed to the farm or the batch.
void RunCommandLine(ApplicationCore &core, const CommandLineRequest &request, InterruptWatcher &interrupts,
                    std::function<void()> whenDone)
{
    // Every end of the run is told from the event loop, as a batch's end is.
    const auto done = [&whenDone] { QTimer::singleShot(0, QCoreApplication::instance(), std::move(whenDone)); };
    ConversionLog &log = core.Log();
    if (core.Formats().FormatListFailed())
        return done();
    // The run's own choices: the window's stored ones changed by the switches.
    RequestChoices choices = core.WindowChoices();
    // Every number given is checked, and the last one decides: "/f:1 /f:2" converts to format 2.
    // With none given, the stored position stays.
    for (const QString &number : request.formatNumbers) {
        QString error;
        choices.formatPosition = core.Formats().PositionOfNumber(number, &error);
        if (choices.formatPosition < 0) {
            log.AddErrorLine(error);
            log.AddErrorLine(Tr("Error, Can't get Destination File Format!"));
            return done();
        }
    }
    // Tested before help and version, so a faulty argument is reported even when one of those was
    // asked for.
    if (!request.errorLine.isEmpty()) {
        log.AddErrorLine(request.errorLine);
        return done();
    }
    if (request.helpWanted) {
        ShowHelp();
        return done();
    }
    if (request.versionWanted) {
        ConsoleOutput::PrintText(QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT "\n"));
        return done();
    }
    if (!request.outputSettingsFile.isEmpty()) {
        const QString error = ReadOutputSettingsFile(request.outputSettingsFile, choices.outputSettings);
        if (!error.isEmpty()) {
            log.AddErrorLine(error);
            return done();
        }
        // Reached only when the file was read without an error.
        choices.outputSettings.Apply();
    }
    ApplyCommandLineOptions(request, choices.options);

    QString excludeWords = request.excludeWords;
    if (!request.excludeWordsFile.isEmpty()) {
        const TextFileContent content = ReadTextFile(request.excludeWordsFile);
        if (!content.ok) {
            log.AddErrorLine(Tr("Error, Can't read exclude words file %1! Error Reason is %2")
                                 .arg(request.excludeWordsFile, content.error));
            return done();
        }
        // The file's text replaces the words given by "/e:"; the two are not joined.
        excludeWords = QString::fromUtf8(content.bytes);
    }
    // A destination file name wins over a plain destination when both are given.
    const QString destination = request.destinationFileName.isEmpty()
                                    ? request.destination
                                    : SpecifiedFileChoice(request.destinationFileName);
    // The folder must exist even when a single source file is named.
    if (!QFileInfo(request.sourceFolder).isDir()) {
        log.AddErrorLine(Tr("Error, \"%1\" is not exists!").arg(request.sourceFolder));
        return done();
    }
    // A file named as the source is converted alone, never used as a mask.
    const ConversionSource source =
        request.sourceFile.isEmpty()
            ? ConversionSource{request.sourceFolder, true, request.mask, request.includeSubFolders, excludeWords}
            : ConversionSource{request.sourceFile, false, QString(), false, QString()};
    const ConversionRequest conversion = core.MakeRequest(source, destination, choices);
    if (!request.queueAddress.isEmpty()) {
        SubmitToFarm(core, request, conversion, interrupts, std::move(whenDone));
        return;
    }
    QueuedBatch *batch = core.Queue().Submit(conversion);
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, batch, &QueuedBatch::RequestStop);
    // Connecting after the submission loses nothing, because a batch's end is told from the event
    // loop, which cannot run before this function returns.
    QObject::connect(batch, &QueuedBatch::Done, batch, std::move(whenDone));
}
