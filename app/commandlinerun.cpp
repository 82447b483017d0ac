#include "app/commandlinerun.h"

#include "app/applicationcore.h"
#include "app/commandline.h"
#include "app/consoleoutput.h"
#include "app/farmsubmit.h"
#include "files/destinationchoice.h"
#include "postscript/outputsettingsfile.h"
#include "productversion.h"
#include "support/applicationdir.h"
#include "support/filelib.h"
#include "support/processrunner.h"
#include "support/translation.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <unistd.h>

namespace {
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
        const QString page = QUrl::fromLocalFile(ResourceDir() + "help.htm").toString() + "#Faq";
        if (RunProgram(QStringLiteral("xdg-open"), {page}) != 0)
            return;
    }
    ConsoleOutput::PrintText(HelpText());
}

// Waits for the batch in an event loop, so that Ctrl+C reaches the queue meanwhile.
void ConvertAndWait(ConversionQueue &queue, const ConversionRequest &request)
{
    QEventLoop loop;
    const ConversionQueue::BatchId batch = queue.Submit(request);
    QObject::connect(&queue, &ConversionQueue::BatchDone, &loop, [&loop, batch](ConversionQueue::BatchId done) {
        if (done == batch)
            loop.quit();
    });
    loop.exec();
}

} // namespace

void RunCommandLine(ApplicationCore &core, const CommandLineRequest &request, InterruptWatcher &interrupts)
{
    ConversionLog &log = core.Log();
    if (core.Formats().FormatListFailed())
        return;
    for (const QString &number : request.formatNumbers) {
        QString error;
        if (!core.Formats().SelectDestinationFormat(number, &error)) {
            log.AddErrorLine(error);
            log.AddErrorLine(Tr("Error, Can't get Destination File Format!"));
            return;
        }
    }
    if (!request.errorLine.isEmpty()) {
        log.AddErrorLine(request.errorLine);
        return;
    }
    if (request.helpWanted) {
        ShowHelp();
        return;
    }
    if (request.versionWanted) {
        ConsoleOutput::PrintText(QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT "\n"));
        return;
    }
    if (!request.outputSettingsFile.isEmpty()) {
        const QString error = ReadOutputSettingsFile(request.outputSettingsFile, core.OutputSettings());
        if (!error.isEmpty()) {
            log.AddErrorLine(error);
            return;
        }
        core.OutputSettings().Apply();
    }
    ApplyCommandLineOptions(request, core.Options());

    QString excludeWords = request.excludeWords;
    if (!request.excludeWordsFile.isEmpty()) {
        const TextFileContent content = ReadTextFile(request.excludeWordsFile);
        if (!content.ok) {
            log.AddErrorLine(Tr("Error, Can't read exclude words file %1! Error Reason is %2")
                                 .arg(request.excludeWordsFile, content.error));
            return;
        }
        excludeWords = QString::fromUtf8(content.bytes);
    }
    const QString destination = request.destinationFileName.isEmpty()
                                    ? request.destination
                                    : SpecifiedFileChoice(request.destinationFileName);
    if (!QFileInfo(request.sourceFolder).isDir()) {
        log.AddErrorLine(Tr("Error, \"%1\" is not exists!").arg(request.sourceFolder));
        return;
    }
    // A file named as the source is converted alone, never used as a mask.
    const ConversionSource source =
        request.sourceFile.isEmpty()
            ? ConversionSource{request.sourceFolder, true, request.mask, request.includeSubFolders, excludeWords}
            : ConversionSource{request.sourceFile, false, QString(), false, QString()};
    if (request.queueAddress.isEmpty())
        ConvertAndWait(core.Queue(), core.MakeRequest(source, destination));
    else
        SubmitToFarm(core, request, core.MakeRequest(source, destination), interrupts);
}
