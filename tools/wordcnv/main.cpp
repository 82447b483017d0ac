// wordcnv SOURCE HTML IMPORT-CONVERTER EXPORT-CONVERTER
//
// Writes a dBase (.dbf) or Lotus (.wk1 to .wk4) sheet as an HTML file with the
// office's spreadsheet import, in an office of its own with a private profile.
// The converter names are accepted for the caller's sake: the office picks its
// import by the file's content. Every failure prints a line holding "error",
// the word the caller looks for.

#include "engines/bridge/officeinstallation.h"
#include "engines/bridge/officeprofile.h"
#include "support/processes/processrunner.h"
#include "support/translation/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int kOfficeTimeoutSeconds = 300;

int Fail(const QString &reason)
{
    QTextStream(stdout) << "error: " << reason << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() != 4)
        return Fail(Tr("usage: wordcnv source html-file import-converter export-converter"));
    const QString source = QFileInfo(arguments.at(0)).absoluteFilePath();
    const QString html = QFileInfo(arguments.at(1)).absoluteFilePath();
    if (!QFileInfo(source).isFile())
        return Fail(Tr("%1 does not exist").arg(source));

    const OfficeInstallation &office = InstalledOffice();
    if (!office.Exists())
        return Fail(Tr("LibreOffice is not installed: %1 is missing").arg(office.OfficeBinary()));
    const std::unique_ptr<OfficeProfile> profile = InstalledOfficeProfile();
    if (!profile->Error().isEmpty())
        return Fail(profile->Error());
    const QTemporaryDir outputFolder(QDir::tempPath() + QLatin1String("/wordcnv-XXXXXX"));
    if (!outputFolder.isValid())
        return Fail(Tr("Can't create a temporary folder: %1").arg(outputFolder.errorString()));

    const QStringList officeArguments = PrivateOfficeArguments(*profile)
                                        << "--convert-to" << "html:HTML (StarCalc)" << "--outdir"
                                        << outputFolder.path() << source;
    Result<CapturedRun> run;
    for (int attempt = 0; attempt < 2; ++attempt) {
        run = RunAndCapture(office.OfficeBinary(), officeArguments, kOfficeTimeoutSeconds);
        if (run.value.exitCode != kOfficeRestartExitCode)
            break;
        profile->KeepAsTemplate();
    }
    if (!run.Ok())
        return Fail(run.error);

    const QString written = outputFolder.path() + '/' + QFileInfo(source).completeBaseName() + ".html";
    if (!QFileInfo::exists(written))
        return Fail(Tr("The office could not read %1: %2").arg(source, run.value.text.simplified()));
    QFile::remove(html);
    if (!QFile::copy(written, html))
        return Fail(Tr("Can't write %1").arg(html));
    return 0;
}
