/*
 * Loads a document by calling a Basic function kept in the office's own library, which opens,
 * checks and titles it in one call. Load gets that function from Script, which runs Install at the
 * first use, then passes the returned array through Values and Read to build an OfficeLoad. A
 * finished document travels in m_finished: CloseLater puts it there, and the next Load hands it
 * over for closing, or ClosePending closes it when no load follows.
 */
#include "engines/loadscript.h"

#include "engines/basicmacros.h"
#include "engines/unohelpers.h"

#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderFactory.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <algorithm>

using namespace css;

namespace {

const char *const kModule = "QarvoLoader";
const char *const kScript = "vnd.sun.star.script:Standard.QarvoLoader.QarvoLoad?language=Basic&location=application";

// Hands the model over typed for each interface a conversion uses, so that
// this side holds a proxy of each. A document that is not a text document,
// or that fails after its load, is closed here.
const char *const kSource = R"(Function QarvoLoad(url As String, arguments As Variant, untitled As String, _
        finished As Object) As Variant
    Dim document As Object
    If Not IsNull(finished) Then QarvoClose(finished)
    On Error GoTo Failed
    document = StarDesktop.loadComponentFromURL(url, "_blank", 0, arguments)
    If IsNull(document) Then
        QarvoLoad = Array("nothing")
        Exit Function
    End If
    If Not HasUnoInterfaces(document, "com.sun.star.text.XTextDocument") Then
        document.close(True)
        QarvoLoad = Array("other")
        Exit Function
    End If
    Dim filter As String, argument As Variant, properties As Object
    For Each argument In document.getArgs()
        If argument.Name = "FilterName" Then filter = argument.Value
    Next
    properties = document.getDocumentProperties()
    If properties.Title = "" Then properties.Title = untitled
    QarvoLoad = Array("text", filter, _
        CreateUnoValue("com.sun.star.frame.XModel", document), _
        CreateUnoValue("com.sun.star.frame.XStorable", document))
    Exit Function
Failed:
    On Error Resume Next
    If Not IsNull(document) Then document.close(True)
    QarvoLoad = Array("failed")
End Function

Sub QarvoClose(document As Object)
    On Error Resume Next
    document.close(True)
End Sub
)";

// The module has to be stored before getScript, because the address in kScript names a function
// inside it. UNO_QUERY_THROW turns a missing service, singleton or interface into an exception,
// which Script takes to mean there is no Basic to use.
uno::Reference<script::provider::XScript> Install(OfficeConnection &connection)
{
    PutBasicModule(StandardBasicLibrary(uno::Reference<script::XLibraryContainer>(
                       connection.CreateService("com.sun.star.script.ApplicationScriptLibraryContainer"),
                       uno::UNO_QUERY_THROW)),
                   QString::fromLatin1(kModule), QString::fromUtf8(kSource));
    const uno::Reference<script::provider::XScriptProviderFactory> factory(
        connection.Context()->getValueByName("/singletons/com.sun.star.script.provider.theMasterScriptProviderFactory"),
        uno::UNO_QUERY_THROW);
    const uno::Reference<script::provider::XScriptProvider> provider(
        factory->createScriptProvider(uno::Any(OUString())), uno::UNO_QUERY_THROW);
    return provider->getScript(OUString::createFromAscii(kScript));
}

// Basic hands over an array whose items are all texts as a sequence of texts.
uno::Sequence<uno::Any> Values(const uno::Any &result)
{
    uno::Sequence<uno::Any> values;
    // A failed extraction leaves its target untouched, so the two forms can be tried in turn.
    // Array("nothing") arrives as one text and becomes a sequence of one Any; a result of neither
    // form gives an empty sequence.
    if (uno::Sequence<OUString> texts; !(result >>= values) && (result >>= texts)) {
        values.realloc(texts.getLength());
        std::transform(texts.begin(), texts.end(), values.getArray(),
                       [](const OUString &text) { return uno::Any(text); });
    }
    return values;
}

OfficeLoad Read(const uno::Sequence<uno::Any> &values)
{
    OfficeLoad load;
    OUString outcome;
    // The test for elements has to come first, as values[0] must not be read from an empty
    // sequence.
    if (!values.hasElements() || !(values[0] >>= outcome))
        return load;

    if (outcome == "nothing")
        load.outcome = OfficeLoad::Outcome::Nothing;
    else if (outcome == "other")
        load.outcome = OfficeLoad::Outcome::OtherDocument;
    else if (outcome == "text" && values.getLength() >= 4) {
        // Items by position, as QarvoLoad builds them: 0 outcome, 1 filter, 2 XModel, 3 XStorable.
        // The length test above is what allows the fixed indexes.
        OUString filter;
        values[1] >>= filter;
        load.filter = ToQString(filter);
        values[2] >>= load.document.model;
        // Keeping the whole sequence holds the XStorable reference too, for as long as the
        // document is held.
        load.document.interfaces = values;
        load.outcome = load.document.model.is() ? OfficeLoad::Outcome::TextDocument : OfficeLoad::Outcome::Failed;
    }
    return load;
}

} // namespace

const uno::Reference<script::provider::XScript> &LoadScript::Script(OfficeConnection &connection)
{
    if (!m_installTried) {
        // Set before the attempt, so a failed Install is not repeated at each load; later calls
        // get the empty reference straight away.
        m_installTried = true;
        try {
            m_script = Install(connection);
        } catch (const lang::DisposedException &) {
            // DisposedException derives from uno::Exception, so it has to be caught first. Passing
            // it on keeps a lost office from being mistaken for one without Basic.
            throw;
        } catch (const uno::Exception &) {
            // An office built without Basic: every document loads directly.
        }
    }
    return m_script;
}

OfficeLoad LoadScript::Load(OfficeConnection &connection, const OUString &url,
                            const uno::Sequence<beans::PropertyValue> &arguments, const QString &untitledTitle)
{
    const auto &script = Script(connection);
    if (!script.is())
        return {};
    // The order is that of QarvoLoad's parameters. The last Any holds its own reference to the
    // finished document, so clearing m_finished below does not take it away from the script. With
    // none waiting it is a null reference, and IsNull in the Basic code skips the close.
    const uno::Any parameters[] = {uno::Any(url), uno::Any(arguments), uno::Any(ToOUString(untitledTitle)),
                                   uno::Any(m_finished)};
    // Closed by this call, whatever becomes of the load.
    m_finished.clear();
    uno::Sequence<sal_Int16> outIndexes;
    uno::Sequence<uno::Any> outValues;
    return Read(Values(script->invoke(uno::Sequence<uno::Any>(parameters, 4), outIndexes, outValues)));
}

bool LoadScript::CloseLater(const uno::Reference<frame::XModel> &model)
{
    // There is room for one waiting document. If two finish with no load between them, the first
    // call returns true and the second false, and the second document stays with the caller.
    if (!m_script.is() || m_finished.is())
        return false;
    m_finished = model;
    return true;
}

void LoadScript::ClosePending()
{
    // The query gives an empty reference for a null model instead of throwing. The member is
    // cleared before the close, so a close that throws leaves nothing waiting. Passing true hands
    // the duty to close over to whoever vetoes it.
    const uno::Reference<util::XCloseable> closeable(m_finished, uno::UNO_QUERY);
    m_finished.clear();
    if (closeable.is())
        closeable->close(true);
}

void LoadScript::Release()
{
    // This drops references without closing anything, so a waiting document needs ClosePending
    // first.
    m_finished.clear();
    m_script.clear();
}
