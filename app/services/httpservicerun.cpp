/*
 * Serves conversions over HTTP on the program's own queue. RunHttpService settles address and
 * access, derives the service's limits from the settings, adds the routes and then runs the event
 * loop until the service reports that it has stopped. MakeServiceRequest is called back with a
 * posted form and its request folder, and builds the request from the program's choices for the
 * wanted format, then the form's output settings, page switches and password.
 */
#include "app/services/httpservicerun.h"

#include "app/commandline/commandline.h"
#include "app/commandline/consoleoutput.h"
#include "app/services/servicemanager.h"
#include "app/start/applicationcore.h"
#include "app/start/interruptwatcher.h"
#include "postscript/settings/outputsettingsfile.h"
#include "service/conversionservice.h"
#include "service/healthroutes.h"
#include "service/httpservice.h"
#include "service/requestfolder.h"
#include "support/translation/translation.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// 64 bits wide, since upload limits can pass the int range: 4096 megabytes are 4294967296 bytes.
constexpr qint64 kMegabyte = 1024 * 1024;
// Connections beyond those converting and waiting: refusals and format lists.
constexpr int kSpareConnections = 8;

// A form's request on this program's settings: its fields read as the
// command line's switches are, each value one argument of its own, so no
// value can add a switch.
Result<ConversionRequest> MakeServiceRequest(ApplicationCore &core, const ServiceForm &form,
                                             const RequestFolder &folder)
{
    using Made = Result<ConversionRequest>;
    const auto failure = [](const QString &error) { return Made{ConversionRequest({}, {}, {}, {}), error}; };
    // A first page of 2 and a last page of 5 add "/prf:2" and "/prt:5"; an absent page adds no
    // switch.
    QStringList switches{QStringLiteral("/f:") + form.format};
    if (form.firstPage)
        switches << QStringLiteral("/prf:") + *form.firstPage;
    if (form.lastPage)
        switches << QStringLiteral("/prt:") + *form.lastPage;
    const CommandLineRequest parsed = ParseCommandLine(switches, folder.InputFolder());
    if (!parsed.errorLine.isEmpty())
        return failure(parsed.errorLine);
    // constFirst must not meet an empty list; the /f: switch put in above is what supplies the
    // number.
    const Result<int> position = core.Formats().PositionOfNumber(parsed.formatNumbers.constFirst());
    if (!position.Ok())
        return failure(position.error);
    RequestChoices choices = core.ChoicesAt(position.value);
    if (form.settings) {
        // The text is read over the program's own output settings for this format, and Apply runs
        // only when reading gave no error.
        const QString error = ReadOutputSettingsText(*form.settings, QStringLiteral("settings"), choices.outputSettings);
        if (!error.isEmpty())
            return failure(error);
        choices.outputSettings.Apply();
    }
    ApplyCommandLineOptions(parsed, choices.options);
    // The password goes straight into the options and never becomes a switch.
    if (form.password)
        choices.options.openPassword = *form.password;
    const ConversionRequest made = core.MakeRequest(ConversionSource{form.sourcePath}, folder.OutputFolder(), choices);
    // The request's folder goes as a whole; its source is never deleted on its own.
    return {ConversionRequest(made.Source(), made.Destination(), made.Format(), made.Options(), false), QString()};
}

// Gives the list as a compact JSON array. A display text "7=Plain=Text" has the caption
// "Plain=Text", as everything after the first equals sign is kept, and ".txt" becomes "txt". A
// number that does not parse comes out as 0.
QByteArray FormatsJson(const DestinationFormatList &formats)
{
    QJsonArray list;
    for (const DestinationFormat &format : formats.Formats()) {
        list << QJsonObject{{QStringLiteral("number"), format.number.toInt()},
                            {QStringLiteral("caption"), format.displayText.section('=', 1)},
                            {QStringLiteral("extension"), format.extension.mid(format.extension.startsWith(QLatin1Char('.')) ? 1 : 0)}};
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}
} // namespace

int RunHttpService(ApplicationCore &core, const QString &address, InterruptWatcher &interrupts)
{
    ConversionLog &log = core.Log();
    const Settings &settings = core.AppSettings();
    const Result<ListenAddress> listen = ParseListenAddress(address);
    // An address error is passed on as an access error, so the one check below covers both.
    const Result<ServiceAccess> access =
        listen.Ok() ? ServiceAccess::For(listen.value, settings.ServiceToken()) : Result<ServiceAccess>::Failure(listen.error);
    if (!access.Ok())
        log.AddErrorLine(access.error);
    if (!access.Ok() || core.Formats().FormatListFailed())
        return ApplicationCore::ExitCodeFor(log.ErrorLines().size());

    const int offices = core.Queue().WorkerCount();
    // The limit counts per office: a limit of 10 with 2 offices lets 20 requests wait.
    const int waitLimit = settings.ServiceQueueLimit() * offices;
    // Declared before the service that refers to it, so it is destroyed after it.
    ConversionService conversions(core.Queue(), waitLimit,
                                  [&core](const ServiceForm &form, const RequestFolder &folder) {
                                      return MakeServiceRequest(core, form, folder);
                                  });
    // The bounds follow from the settings. With timeouts of 120 and 60 seconds and a queue limit
    // of 4, for example, the answer bound is 2 * 180 * 5 = 1800 seconds.
    HttpServiceSettings http;
    http.address = listen.value;
    http.access = access.value;
    http.maxUploadBytes = qint64(settings.ServiceMaxUploadMegabytes()) * kMegabyte;
    // With 2 offices and 20 waiting requests this makes 2 + 20 + 8 = 30 connections.
    http.connections = offices + waitLimit + kSpareConnections;
    // Two tries of each of a conversion's bounds, for each request ahead in an office's share and this one.
    http.answerBound = std::chrono::seconds(2 * (settings.OfficeTimeoutSeconds() + settings.ProgramTimeoutSeconds()) *
                                            (settings.ServiceQueueLimit() + 1));
    // Built once here, so the service hands out the list as it stood at the start.
    http.formatsJson = FormatsJson(core.Formats());
    HttpService service(http, conversions);
    // The routes are in place before Start is called.
    AddHealthRoutes(service.Routes(), access.value, core.Metrics(), core.Offices());
    CountAnswers(service.Routes(), core.Metrics());
    // invokeMethod runs quit in the application's thread, whichever thread reports the stop.
    service.SetWhenStopped([] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit); });
    if (const QString error = service.Start(); !error.isEmpty()) {
        log.AddErrorLine(error);
        return ApplicationCore::ExitCodeFor(log.ErrorLines().size());
    }
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &conversions, [&service] { service.Stop(); });
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &conversions, &NotifyServiceStopping);
    const QString serving = Tr("Serving conversions on http://%1").arg(listen.value.Text());
    ConsoleOutput::PrintText(serving + '\n');
    // Reported after Start has succeeded, so the manager does not count a failed start as ready.
    NotifyServiceReady(serving);
    QCoreApplication::exec();
    return 0;
}
