#include "postscript/ghostscript/ghostscriptrunner.h"

#include "core/convert/outputfiles.h"

#include "postscript/ghostscript/ghostscriptarguments.h"
#include "postscript/ghostscript/ghostscriptserverpool.h"
#include "postscript/ghostscript/ghostscriptversion.h"
#include "postscript/ghostscript/jobfile.h"
#include "postscript/pdf/pdfatitle.h"
#include "postscript/pdf/pdfwriteinput.h"
#include "postscript/pdf/pdfwriteprelude.h"
#include "postscript/watermark/watermark.h"
#include "support/files/applicationdir.h"
#include "support/files/programtempfolder.h"
#include "support/text/textlib.h"
#include "support/translation/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace {
bool IsStamped(const QString &input, GhostscriptInput inputKind)
{
    return inputKind == GhostscriptInput::PrintFile || QFileInfo(input).suffix().toLower() == QLatin1String("ps");
}

// Ghostscript's notice that it repaired a damaged file: the output is
// complete, so these lines are no error.
bool IsRepairNotice(const QString &text)
{
    static const QLatin1String notices[] = {
        QLatin1String("This file had errors that were repaired or ignored."),
        QLatin1String("The file was produced by"),
        QLatin1String(">>>>"),
        // Ghostscript 10.00 on its former PDF interpreter, which this program chooses for it.
        QLatin1String("Warning: You are using the legacy PDF interpreter"),
    };
    return std::any_of(std::begin(notices), std::end(notices),
                       [&text](QLatin1String notice) { return text.startsWith(notice); });
}

// The former PDF interpreter words each repair of a damaged file as an
// error before it goes on; its closing notice says they were repaired, and
// its page lines that pages were drawn. Then only PostScript errors count.
bool IsRepairedFile(const QString &capturedOutput)
{
    static const QRegularExpression pageDrawn(QStringLiteral("^Page \\d+\r?$"), QRegularExpression::MultilineOption);
    return capturedOutput.contains(QLatin1String("**** This file had errors that were repaired or ignored.")) &&
           capturedOutput.contains(pageDrawn);
}

// The notice's request to tell the file's author runs over several lines,
// worded differently from version to version, up to the end of its sentence.
bool StartsAuthorRequest(const QString &text)
{
    return text.startsWith(QLatin1String("Please notify the author"));
}

// An EPS run numbers its files; a document of one page keeps the plain name.
QString KeepPlainNameForOnePage(const QString &firstPage, const QString &secondPage, const QString &plainName)
{
    if (QFileInfo::exists(secondPage))
        return QString();
    QFile page(firstPage);
    if (!page.rename(plainName))
        return Tr("Can't move %1 to %2: %3").arg(firstPage, plainName, page.errorString());
    return QString();
}

// A Ghostscript run of the job's own.
Result<CapturedRun> RunOnce(const QString &program, const QStringList &deviceArguments, const QString &outputPath,
                            const QStringList &inputs, int timeoutSeconds, const std::function<bool()> &stopRequested)
{
    // A file that only this user can read.
    QTemporaryFile argumentFile(TempFolder() + QStringLiteral("gs-XXXXXX.args"));
    const auto unsaved = Result<CapturedRun>::Failure(Tr("can not save %1").arg(argumentFile.fileName()));
    if (!argumentFile.open())
        return unsaved;
    GhostscriptStart start;
    start.version = GhostscriptVersion(program);
    start.deviceArguments = deviceArguments;
    start.argumentFile = argumentFile.fileName();
    start.outputFile = outputPath;
    start.inputs = inputs;
    const GhostscriptCommand command = GhostscriptCommandOf(start);
    const QByteArray text = GhostscriptArgumentFile(command.argumentFileWords);
    if (argumentFile.write(text) != text.size() || !argumentFile.flush())
        return unsaved;
    argumentFile.close();
    return RunAndCapture(program, command.arguments, timeoutSeconds, stopRequested);
}

QString LastOutputLine(const QString &capturedOutput)
{
    const QStringList lines = capturedOutput.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.constLast().trimmed();
}

// When Ghostscript printed no error line, the run can still have failed.
QString UnreportedFailure(const Result<CapturedRun> &run, const QString &firstOutputFile)
{
    if (!run.Ok())
        return run.error;
    if (run.value.exitCode != 0)
        return Tr("Ghostscript ended with exit code %1: %2").arg(run.value.exitCode).arg(LastOutputLine(run.value.text));
    if (!QFileInfo::exists(firstOutputFile))
        return Tr("Ghostscript wrote no output file %1").arg(firstOutputFile);
    return QString();
}
} // namespace

QString LocateGhostscript()
{
    const QString besideProgram = ApplicationDir() + QStringLiteral("gs/bin/gs");
    if (QFileInfo(besideProgram).isExecutable())
        return besideProgram;
    return QStandardPaths::findExecutable(QStringLiteral("gs"));
}

QString GhostscriptErrorText(const QString &capturedOutput)
{
    bool inAuthorRequest = false;
    const bool repaired = IsRepairedFile(capturedOutput);
    for (const QString &line : SplitLines(capturedOutput)) {
        const qsizetype stars = repaired ? -1 : line.indexOf(QLatin1String("****"));
        const QString starred = stars > 0 ? line.mid(stars + 4) : QString();
        const QString text = starred.trimmed();
        if (stars > 0 && (inAuthorRequest || StartsAuthorRequest(text))) {
            inAuthorRequest = !text.endsWith('.');
            continue;
        }
        inAuthorRequest = false;
        if (stars > 0 && IsRepairNotice(text))
            continue;
        // A notice or "Error:" line that says nothing does not hide the one that follows.
        if (stars > 0 && !text.isEmpty())
            return starred;
        if (line.startsWith(QLatin1String("Error:")) && !line.mid(6).trimmed().isEmpty())
            return line.mid(6);
    }
    return QString();
}

// Ghostscript reads an "@" file with rules of its own (checked against gs 10):
// a word in double quotes keeps its blanks; a backslash before a double quote
// makes it literal and a backslash elsewhere is itself; a backslash before a
// line break joins the lines. So a word ending in a backslash gets one more
// backslash and a line break before its closing quote.
QByteArray GhostscriptArgumentFile(const QStringList &words)
{
    QByteArray text;
    for (const QString &word : words) {
        QString line = word;
        line.replace('"', QStringLiteral("\\\""));
        if (line.endsWith('\\'))
            line += QStringLiteral("\\\n");
        text += '"' + line.toUtf8() + "\"\n";
    }
    return text;
}

QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                       const GhostscriptOutput &settings, GhostscriptInput inputKind, int timeoutSeconds,
                       const std::function<bool()> &stopRequested, GhostscriptServerPool *servers)
{
    if (!QFileInfo::exists(input))
        return Tr("SourceFile=%1 does not exist").arg(input);
    if (!QFileInfo::exists(program))
        return Tr("GhostScriptPath=%1 does not exist").arg(program);

    std::unique_ptr<QTemporaryFile> stampFile;
    if (IsStamped(input, inputKind)) {
        const QString error = StampWatermark(settings.watermark, stampFile);
        if (!error.isEmpty())
            return error;
    }
    const bool pdfa = PdfaPartOf(settings.deviceArguments) > 0;
    QByteArray outputIntentProfile;
    if (pdfa) {
        const Result<QByteArray> profile = ReadOutputIntentProfile();
        if (!profile.Ok())
            return profile.error;
        outputIntentProfile = profile.value;
    }
    std::unique_ptr<QTemporaryFile> preludeFile;
    const PdfDocumentFacts facts = ReadPdfDocumentFacts(input);
    const QByteArray prelude = PdfwritePrelude(settings.deviceArguments, facts, outputIntentProfile);
    if (!prelude.isEmpty()) {
        const QString error = SaveJobFile(QStringLiteral("prelude-XXXXXX.ps"), prelude, preludeFile);
        if (!error.isEmpty())
            return error;
    }
    // pdfwrite reads a copy with what it would lose mended, when the input needs one.
    const std::unique_ptr<QTemporaryFile> mendedInput =
        WritesPdf(settings.deviceArguments) ? PdfwriteInputCopy(input, pdfa) : nullptr;

    const QString epsPattern = EpsPagePattern(output, settings);
    const QString pagePattern = epsPattern.isEmpty() ? settings.pageFilePattern : epsPattern;
    // Ghostscript expands "%" in the output name only; input names are taken as they are.
    const QString outputPath = GhostscriptOutputPath(QFileInfo(output).absoluteFilePath(), pagePattern);

    // Absolute, so that no input name can pass for an option.
    QStringList inputs{mendedInput ? mendedInput->fileName() : QFileInfo(input).absoluteFilePath()};
    if (stampFile)
        inputs.prepend(stampFile->fileName());
    if (preludeFile)
        inputs.prepend(preludeFile->fileName());
    std::optional<Result<CapturedRun>> served;
    // Only the office's own print files in our temporary folder: a document
    // from outside could reach into later jobs through the interpreter they
    // share. Page images too; EPS files keep runs of their own.
    if (servers && inputKind == GhostscriptInput::PrintFile && inputs.constLast().startsWith(TempFolder()) &&
        epsPattern.isEmpty()) {
        // One output file is moved into place under its name as it is; page
        // files are numbered from the pattern.
        const bool pages = !pagePattern.isEmpty();
        served = servers->Run(program, settings.deviceArguments, inputs, pages ? outputPath : QFileInfo(output).absoluteFilePath(),
                              timeoutSeconds, stopRequested,
                              pages ? GhostscriptServer::Output::PageFiles : GhostscriptServer::Output::OneFile);
    }
    const Result<CapturedRun> run =
        served ? *served : RunOnce(program, settings.deviceArguments, outputPath, inputs, timeoutSeconds, stopRequested);
    if (run.value.outcome == CapturedRun::Outcome::NotStarted)
        return run.error;
    const QString error = GhostscriptErrorText(run.value.text);
    if (!error.isEmpty())
        return error;
    const QString failure = UnreportedFailure(run, FormatPageNumber(outputPath, 1));
    if (!failure.isEmpty())
        return failure;
    if (pdfa)
        return CarryTitleIntoPdfa(QFileInfo(output).absoluteFilePath(), facts.Title());
    if (epsPattern.isEmpty())
        return QString();
    return KeepPlainNameForOnePage(FormatPageNumber(outputPath, 1), FormatPageNumber(outputPath, 2),
                                   QFileInfo(output).absoluteFilePath());
}
