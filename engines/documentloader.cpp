/*
 * Opens a file as a hidden text document in the office, or makes a blank one, and returns the
 * model or an error text. LoadDocument() builds the load arguments, loads through the connection,
 * then judges the result in a fixed order: password, nothing loaded, wrong kind of document,
 * structured file read as text. A component that did load is closed before any of these is
 * reported. The LoadInteraction given to the office is asked afterwards what came up during the
 * load.
 */
#include "engines/documentloader.h"

#include "engines/loadinteraction.h"
#include "support/translation.h"

#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <rtl/ref.hxx>

#include <QFileInfo>
#include <vector>

using namespace css;

namespace {

using ModelResult = WordResult<uno::Reference<frame::XModel>>;

beans::PropertyValue Argument(const char *name, const uno::Any &value)
{
    return beans::PropertyValue(OUString::createFromAscii(name), 0, value, beans::PropertyState_DIRECT_VALUE);
}

QString Extension(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

// Reads the filter back from the loaded model's own arguments. A missing entry is a void Any,
// which leaves the string empty.
QString LoadedFilter(const uno::Reference<frame::XModel> &model)
{
    OUString filter;
    PropertyOf(model->getArgs(), "FilterName") >>= filter;
    return ToQString(filter);
}

// Passing true hands over ownership: whoever vetoes the close has to close the document later.
void CloseQuietly(const uno::Reference<lang::XComponent> &component)
{
    try {
        uno::Reference<util::XCloseable>(component, uno::UNO_QUERY_THROW)->close(true);
    } catch (const uno::Exception &) {
        // The failure being reported matters more than the close.
    }
}

} // namespace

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

ModelResult LoadDocument(OfficeConnection &connection, const QString &path, const WordOpenOptions &options)
{
    if (!QFileInfo(path).isFile())
        return ModelResult::Failure(Tr("The file %1 does not exist").arg(path));

    // This reference keeps the handler alive after the load returns, when it is still questioned.
    rtl::Reference<LoadInteraction> interaction(new LoadInteraction);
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

    uno::Reference<lang::XComponent> component;
    uno::Reference<text::XTextDocument> document;
    // The lambda fills component and document by reference. Its empty result means no error of its
    // own, so a file the office declines shows as a null component.
    QString error = connection.Call([&] {
        component = connection.Desktop()->loadComponentFromURL(
            ToFileUrl(path), "_blank", 0,
            uno::Sequence<beans::PropertyValue>(arguments.data(), static_cast<sal_Int32>(arguments.size())));
        // One query: a text document is a model too, and any document of the word processor has text.
        document.set(component, uno::UNO_QUERY);
        return QString();
    });
    // A password request replaces whatever error the call gave, because it names the cause the
    // user can act on.
    if (interaction->PasswordRequested())
        error = Tr("the document is password protected and the password is missing or wrong");
    else if (!component.is() && error.isEmpty())
        error = Tr("The office can't open %1; the file may be damaged").arg(path);
    if (!error.isEmpty()) {
        if (component.is())
            connection.Call([&] { CloseQuietly(component); return QString(); });
        if (!interaction->PasswordRequested() && !interaction->LastRequest().isEmpty())
            error += " (" + interaction->LastRequest() + ")";
        return ModelResult::Failure(error);
    }

    // XTextDocument derives from XModel, so this needs no query; a null document gives a null
    // model.
    const uno::Reference<frame::XModel> model(document.get());
    QString filter;
    if (!document.is())
        error = Tr("The file %1 is not a text document").arg(path);
    else
        error = connection.Call([&] {
            filter = LoadedFilter(model);
            return QString();
        });
    // Loading can succeed and still be wrong: a damaged report.docx read by a filter whose name
    // starts with "Text" is refused here. The same filter is fine for notes.txt, as txt is not in
    // the list.
    if (error.isEmpty() && MustNotLoadAsText(path) && filter.startsWith(QLatin1String("Text")))
        error = Tr("The file %1 is damaged: its content is not a %2 document").arg(path, Extension(path));
    if (!error.isEmpty()) {
        connection.Call([&] { CloseQuietly(component); return QString(); });
        return ModelResult::Failure(error);
    }
    return {model, {}};
}

// UNO_QUERY_THROW raises an exception inside the call when the office returns nothing, so a null
// model is not taken for a new document.
ModelResult NewDocument(OfficeConnection &connection)
{
    uno::Reference<frame::XModel> model;
    const QString error = connection.Call([&] {
        model.set(connection.Desktop()->loadComponentFromURL(
                      "private:factory/swriter", "_blank", 0, Properties({{"Hidden", uno::Any(true)}})),
                  uno::UNO_QUERY_THROW);
        return QString();
    });
    return {model, error};
}
