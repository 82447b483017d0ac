/*
 * Carries out a command-line run from a parsed request. AnswerProgramQuestion deals with help and
 * version, which need no core. RunCommandLine checks the rest step by step, logging an error line
 * and ending at the first step that fails, then builds one batch from the sources and gives it to
 * the farm or to the core's own queue. It returns while the batch may still be running; whenDone
 * tells the caller about the end.
 */
#include "app/commandline/commandlinerun.h"

#include "app/commandline/commandline.h"
#include "app/commandline/consoleoutput.h"
#include "app/commandline/farmsubmit.h"
#include "app/commandline/jsonoutput.h"
#include "app/start/applicationcore.h"
#include "app/start/interruptwatcher.h"
#include "files/destinationchoice.h"
#include "postscript/settings/outputsettingsfile.h"
#include "productversion.h"
#include "support/files/applicationdir.h"
#include "support/files/filelib.h"
#include "support/processes/processrunner.h"
#include "support/translation/translation.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString HelpText()
{
    // The text is a Qt resource inside the program; if it can't be opened the help is empty.
    QFile file(QStringLiteral(":/commandline-help.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// True when standard output reaches a reader: a terminal, a pipe or a file.
bool OutputIsRead()
{
    // A failing fstat, as on a closed descriptor, counts as output that nobody reads.
    struct stat output{};
    if (::fstat(STDOUT_FILENO, &output) != 0)
        return false;
    // The null device is a character device but no terminal, so it fails all three tests.
    return ::isatty(STDOUT_FILENO) == 1 || S_ISFIFO(output.st_mode) || S_ISREG(output.st_mode);
}

// The help is printed where standard output is read; started from a desktop
// whose output goes nowhere, the help page opens at its command-line section
// in the browser.
void ShowHelp()
{
    const bool desktop = qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (!OutputIsRead() && desktop) {
        // The section mark is added after the conversion, because fromLocalFile would take "#" as
        // part of the file name and encode it.
        const QString page = QUrl::fromLocalFile(ResourceDir() + "help.htm").toString() + "#Faq";
        if (RunProgram(QStringLiteral("xdg-open"), {page}) != 0)
            return;
    }
    ConsoleOutput::PrintText(HelpText());
}

void PrintFormats(const DestinationFormatList &formats)
{
    QString text;
    for (const DestinationFormat &format : formats.Formats())
        text += format.displayText + '\n';
    ConsoleOutput::PrintText(text);
}

// Every source must be there before anything is converted: a missing one is
// an error line of its own.
bool SourcesExist(const CommandLineRequest &request, ConversionLog &log)
{
    bool allThere = true;
    for (const CommandLineSource &source : request.sources) {
        // Only the folder is tested; a mask that matches no file passes here.
        if (!QFileInfo(source.folder).isDir()) {
            log.AddErrorLine(HoldsUndecodableName(source.folder)
                                 ? Tr("Error, the name of \"%1\" is not valid UTF-8!").arg(source.folder)
                                 : Tr("Error, \"%1\" is not exists!").arg(source.folder));
            allThere = false;
        }
    }
    return allThere;
}
} // namespace

bool AnswerProgramQuestion(const CommandLineRequest &request)
{
    // Wrong arguments come before a question: false leaves them to RunCommandLine, which logs the
    // error line. Asked for both help and version, the program shows the help.
    if (!request.errorLine.isEmpty())
        return false;
    if (request.helpWanted)
        ShowHelp();
    else if (request.versionWanted)
        ConsoleOutput::PrintText(QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT "\n"));
    else
        return false;
    return true;
}

void RunCommandLine(ApplicationCore &core, const CommandLineRequest &request, InterruptWatcher &interrupts,
                    std::function<void()> whenDone)
{
    // Every end of the run is told from the event loop, as a batch's end is.
    const auto done = [&whenDone] { QTimer::singleShot(0, QCoreApplication::instance(), std::move(whenDone)); };
    // done moves whenDone away and so can be used only once, which is why each use of it below
    // returns at once.
    ConversionLog &log = core.Log();
    if (core.Formats().FormatListFailed())
        return done();
    // The run's own choices: the window's stored ones changed by the switches.
    RequestChoices choices = core.WindowChoices();
    // Every number is looked up but the last one wins: "/f:3 /f:5" converts to 5, and still ends
    // with an error if 3 is not in the list.
    for (const QString &number : request.formatNumbers) {
        const Result<int> position = core.Formats().PositionOfNumber(number);
        choices.formatPosition = position.value;
        if (!position.Ok()) {
            log.AddErrorLine(position.error);
            log.AddErrorLine(Tr("Error, Can't get Destination File Format!"));
            ConsoleOutput::PrintErrorLine(Tr("Run --formats for the list of destination formats."));
            return done();
        }
    }
    // Comes after the format numbers, so with a wrong number as well, only that one is reported.
    if (!request.errorLine.isEmpty()) {
        log.AddErrorLine(request.errorLine);
        return done();
    }
    if (request.formatsWanted) {
        PrintFormats(core.Formats());
        return done();
    }
    if (!request.outputSettingsFile.isEmpty()) {
        // The file is read into the choices of this run, which MakeRequest gets further down, so
        // this must be finished before the batch is built.
        const QString error = ReadOutputSettingsFile(request.outputSettingsFile, choices.outputSettings);
        if (!error.isEmpty()) {
            log.AddErrorLine(error);
            return done();
        }
        choices.outputSettings.Apply();
    }
    ApplyCommandLineOptions(request, choices.options);

    // A file of exclude words replaces the words given directly; the two are not joined. Its whole
    // content is taken as UTF-8, line ends included.
    QString excludeWords = request.excludeWords;
    if (!request.excludeWordsFile.isEmpty()) {
        const Result<TextFileContent> content = ReadTextFile(request.excludeWordsFile);
        if (!content.Ok()) {
            log.AddErrorLine(Tr("Error, Can't read exclude words file %1! Error Reason is %2")
                                 .arg(request.excludeWordsFile, content.error));
            return done();
        }
        excludeWords = QString::fromUtf8(content.value.bytes);
    }
    // A destination file name takes precedence over a destination given beside it.
    const QString destination = request.destinationFileName.isEmpty()
                                    ? request.destination
                                    : SpecifiedFileChoice(request.destinationFileName);
    if (request.sources.isEmpty()) {
        // Without a source there is no name to report, so the message shows an empty pair of
        // quotes.
        log.AddErrorLine(Tr("Error, \"%1\" is not exists!").arg(QString()));
        return done();
    }
    if (!SourcesExist(request, log))
        return done();
    // One batch and one log for every source, in the order given; a file
    // named as the source is converted alone, never used as a mask.
    ConversionBatch conversion;
    for (const CommandLineSource &source : request.sources) {
        // The subfolder switch and the exclude words reach only sources made of a folder and a
        // mask; a file named directly goes without both.
        conversion << core.MakeRequest(source.file.isEmpty() ? ConversionSource{source.folder, true, source.mask,
                                                                                request.includeSubFolders, excludeWords}
                                                             : ConversionSource{source.file, false, QString(), false,
                                                                                QString()},
                                       destination, choices);
    }
    if (!request.queueAddress.isEmpty()) {
        // whenDone is handed over here, so done must not be used from this point on.
        SubmitToFarm(core, request, conversion, interrupts, std::move(whenDone));
        return;
    }
    // The listeners below are attached before control goes back to the event loop, from which the
    // end of a batch is told.
    QueuedBatch *batch = core.Queue().Submit(conversion);
    if (request.json)
        new JsonOutput(*batch, batch);
    // The batch is the receiver, so Qt drops this connection when the batch is deleted and a later
    // interrupt can't reach it.
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, batch, &QueuedBatch::RequestStop);
    // Connected directly and not through done, which would post whenDone at once instead of at the
    // end of the batch.
    QObject::connect(batch, &QueuedBatch::Done, batch, std::move(whenDone));
}
