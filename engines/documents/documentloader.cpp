/*
 * Loads a file into a hidden text document, trying up to two ways, and turns a failure into one
 * error text. LoadDocument() first lets the connection's scripts load the file; if that reports
 * Failed, LoadDirectly() calls the office's loader itself. Either way an OfficeLoad comes back,
 * whose outcome, model and filter feed the checks that follow. Both tries share one
 * LoadInteraction, which is asked afterwards about passwords and the last request. NewDocument()
 * makes a blank document without these checks.
 */
#include "engines/documents/documentloader.h"

#include "engines/documents/loadinteraction.h"
#include "engines/macros/officescripts.h"
#include "support/translation/translation.h"

#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <rtl/ref.hxx>

#include <QFileInfo>
#include <vector>

using namespace css;

namespace {

using ModelResult = WordResult<LoadedDocument>;

beans::PropertyValue Argument(const char *name, const uno::Any &value)
{
    return beans::PropertyValue(OUString::createFromAscii(name), 0, value, beans::PropertyState_DIRECT_VALUE);
}

// The part after the last dot counts: Report.v2.DOCX gives docx, and a name without a dot gives an
// empty string.
QString Extension(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

// The filter named here is the one recorded on the loaded model, which may be the office's own
// choice; it stays empty when the model records none.
QString LoadedFilter(const uno::Reference<frame::XModel> &model)
{
    OUString filter;
    PropertyOf(model->getArgs(), "FilterName") >>= filter;
    return ToQString(filter);
}

// A component that can't be closed, or a null one, makes the query throw, and that is swallowed
// here as well.
void CloseQuietly(const uno::Reference<lang::XComponent> &component)
{
    try {
        uno::Reference<util::XCloseable>(component, uno::UNO_QUERY_THROW)->close(true);
    } catch (const uno::Exception &) {
        // The failure being reported matters more than the close.
    }
}

} // namespace

// An empty result makes LoadArguments() leave FilterName out, so the office detects the type.
QString ForcedImportFilter(const QString &path)
{
    static const QStringList html{"htm", "html", "xhtml", "shtml"};
    return html.contains(Extension(path)) ? QStringLiteral("HTML (StarWriter)") : QString();
}

bool MustNotLoadAsText(const QString &path)
{
    static const QStringList structured{"doc", "docx", "docm", "dot", "dotx", "dotm", "odt", "ott", "rtf"};
    return structured.contains(Extension(path));
}

namespace {

// The arguments carry a UNO reference to the interaction, while the caller keeps its own to
// question it after the load. Password and FilterName are added when there is a value for them, so
// the office never sees an empty one.
uno::Sequence<beans::PropertyValue> LoadArguments(const QString &path, const WordOpenOptions &options,
                                                  const rtl::Reference<LoadInteraction> &interaction)
{
    std::vector<beans::PropertyValue> arguments{
        Argument("Hidden", uno::Any(true)),
        Argument("ReadOnly", uno::Any(options.readOnly)),
        // Documents from outside never run their own macros; the imported
        // plug-in macros run through the script provider all the same.
        Argument("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE)),
        Argument("InteractionHandler", uno::Any(uno::Reference<task::XInteractionHandler>(interaction.get()))),
    };
    if (!options.password.isEmpty())
        arguments.push_back(Argument("Password", uno::Any(ToOUString(options.password))));
    if (const QString filter = ForcedImportFilter(path); !filter.isEmpty())
        arguments.push_back(Argument("FilterName", uno::Any(ToOUString(filter))));
    return uno::Sequence<beans::PropertyValue>(arguments.data(), static_cast<sal_Int32>(arguments.size()));
}

// A title already stored in the document wins; the given one fills a gap.
void GiveTitleIfUntitled(const uno::Reference<frame::XModel> &model, const QString &title)
{
    if (title.isEmpty())
        return;
    const auto properties =
        uno::Reference<document::XDocumentPropertiesSupplier>(model, uno::UNO_QUERY_THROW)->getDocumentProperties();
    if (properties->getTitle().isEmpty())
        properties->setTitle(ToOUString(title));
}

// The office's loader called from here: a failure comes back as the office words it.
OfficeLoad LoadDirectly(OfficeConnection &connection, const OUString &url,
                        const uno::Sequence<beans::PropertyValue> &arguments, const QString &untitledTitle)
{
    // Must run inside a connection call, as LoadDocument() does it: the steps below talk to the
    // office and let its exceptions through.
    OfficeLoad load;
    const uno::Reference<lang::XComponent> component =
        connection.Desktop()->loadComponentFromURL(url, "_blank", 0, arguments);
    // One query: a text document is a model too, and any document of the word processor has text.
    const uno::Reference<text::XTextDocument> document(component, uno::UNO_QUERY);
    // The outcome tells apart two results without a model: Nothing, where the office returned no
    // component, and OtherDocument, where it opened something without text, such as a spreadsheet.
    if (!component.is()) {
        load.outcome = OfficeLoad::Outcome::Nothing;
    } else if (!document.is()) {
        // Closed at once, because the OfficeLoad carries no model for this outcome and the caller
        // would have nothing left to close.
        CloseQuietly(component);
        load.outcome = OfficeLoad::Outcome::OtherDocument;
    } else {
        load.outcome = OfficeLoad::Outcome::TextDocument;
        load.document.model.set(document.get());
        // Read now, within the caller's connection call, so that the later check for plain-text
        // filters needs no further call.
        load.filter = LoadedFilter(load.document.model);
        GiveTitleIfUntitled(load.document.model, untitledTitle);
    }
    return load;
}

} // namespace

ModelResult LoadDocument(OfficeConnection &connection, const QString &path, const WordOpenOptions &options)
{
    if (!QFileInfo(path).isFile())
        return ModelResult::Failure(Tr("The file %1 does not exist").arg(path));
    // The office opens an empty file as a new document of its kind, which would pass for a conversion.
    if (MustNotLoadAsText(path) && QFileInfo(path).size() == 0)
        return ModelResult::Failure(Tr("The file %1 is empty: it holds no %2 document").arg(path, Extension(path)));

    // Outlives both tries, so a password request made during the first one is still known when the
    // second is considered.
    rtl::Reference<LoadInteraction> interaction(new LoadInteraction);
    const uno::Sequence<beans::PropertyValue> arguments = LoadArguments(path, options, interaction);
    const OUString url = ToFileUrl(path);
    OfficeLoad load;
    QString error = connection.Call([&] {
        load = connection.Scripts().Load(connection, url, arguments, options.untitledTitle);
        // The second try gets the office's own account of the failure. It is skipped after a
        // password request, since the same arguments would only meet the same question again.
        if (load.outcome == OfficeLoad::Outcome::Failed && !interaction->PasswordRequested())
            load = LoadDirectly(connection, url, arguments, options.untitledTitle);
        return QString();
    });
    // Null unless a model came back. XModel derives from XComponent, so the conversion needs no
    // query.
    const uno::Reference<lang::XComponent> component(load.document.model.get());
    // The password is checked first and replaces any other error, since a file refused for its
    // password would otherwise be reported as damaged.
    if (interaction->PasswordRequested())
        error = Tr("the document is password protected and the password is missing or wrong");
    else if (load.outcome == OfficeLoad::Outcome::Nothing && error.isEmpty())
        error = Tr("The office can't open %1; the file may be damaged").arg(path);
    if (!error.isEmpty()) {
        if (component.is())
            connection.Call([&] { CloseQuietly(component); return QString(); });
        // The office's last request is added in brackets as a hint to the cause; for a password
        // the text already says it all.
        if (!interaction->PasswordRequested() && !interaction->LastRequest().isEmpty())
            error += " (" + interaction->LastRequest() + ")";
        return ModelResult::Failure(error);
    }

    // There is nothing to close here: LoadDirectly() has closed such a document itself and left
    // the model empty.
    if (load.outcome == OfficeLoad::Outcome::OtherDocument)
        return ModelResult::Failure(Tr("The file %1 is not a text document").arg(path));
    // A damaged letter.doc may load as plain text and look like a success. The filter name gives
    // it away, and the document is closed before the refusal is returned.
    if (MustNotLoadAsText(path) && load.filter.startsWith(QLatin1String("Text"))) {
        connection.Call([&] { CloseQuietly(component); return QString(); });
        return ModelResult::Failure(
            Tr("The file %1 is damaged: its content is not a %2 document").arg(path, Extension(path)));
    }
    return {load.document, {}};
}

// The error travels beside the document, so a caller has to check it before using the model, which
// stays empty if the load throws.
ModelResult NewDocument(OfficeConnection &connection)
{
    LoadedDocument created;
    const QString error = connection.Call([&] {
        created.model.set(connection.Desktop()->loadComponentFromURL(
                              "private:factory/swriter", "_blank", 0, Properties({{"Hidden", uno::Any(true)}})),
                          uno::UNO_QUERY_THROW);
        return QString();
    });
    return {created, error};
}
