/*
 * Runs Basic functions inside the office to load documents and count pages in single calls. Load
 * and PageCount both go through Installed, which stores the module and looks up both scripts at
 * the first use. Load's result passes through Values, which evens out its form, and Read, which
 * turns it into an OfficeLoad. A document left by CloseLater waits in m_finished until the next
 * Load has the office close it, or ClosePending does.
 */
#include "engines/macros/officescripts.h"

#include "engines/bridge/unohelpers.h"
#include "engines/macros/basicmacros.h"

#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScriptProvider.hpp>
#include <com/sun/star/script/provider/XScriptProviderFactory.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <algorithm>

using namespace css;

namespace {

const char *const kModule = "QarvoScripts";
const char *const kScriptAddress = "vnd.sun.star.script:Standard.QarvoScripts.%1?language=Basic&location=application";

// The load hands the model over typed for each interface a conversion uses,
// so that this side holds a proxy of each. A document that is not a text
// document, or that fails after its load, is closed there.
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
    Dim pictures As Object, linked() As Boolean, item As Long
    pictures = document.getGraphicObjects()
    If pictures.getCount() > 0 Then ReDim linked(pictures.getCount() - 1)
    For item = 0 To pictures.getCount() - 1
        linked(item) = QarvoLinked(pictures.getByIndex(item))
    Next
    QarvoLoad = Array("text", filter, _
        CreateUnoValue("com.sun.star.frame.XModel", document), _
        CreateUnoValue("com.sun.star.frame.XStorable", document), _
        linked)
    Exit Function
Failed:
    On Error Resume Next
    If Not IsNull(document) Then document.close(True)
    QarvoLoad = Array("failed")
End Function

Function QarvoLinked(picture As Object) As Boolean
    Dim graphic As Object, linked As Boolean, origin As String
    On Error Resume Next
    graphic = picture.Graphic
    linked = graphic.Linked
    origin = graphic.OriginURL
    QarvoLinked = linked Or origin <> ""
End Function

Sub QarvoClose(document As Object)
    On Error Resume Next
    document.close(True)
End Sub

Function QarvoPageCount(document As Object) As Long
    On Error GoTo Failed
    QarvoPageCount = document.getCurrentController().PageCount
    Exit Function
Failed:
    QarvoPageCount = -1
End Function
)";

uno::Reference<script::provider::XScript> Script(const uno::Reference<script::provider::XScriptProvider> &provider,
                                                 const char *function)
{
    // The function name fills %1, so "QarvoPageCount" gives the address of
    // Standard.QarvoScripts.QarvoPageCount.
    return provider->getScript(ToOUString(QString::fromLatin1(kScriptAddress).arg(function)));
}

// Count has to match the array behind parameters, as that many items are copied from it. These
// functions give their answer as the return value, so the out parameters that invoke demands are
// dropped.
uno::Any Invoke(const uno::Reference<script::provider::XScript> &script, const uno::Any *parameters, sal_Int32 count)
{
    uno::Sequence<sal_Int16> outIndexes;
    uno::Sequence<uno::Any> outValues;
    return script->invoke(uno::Sequence<uno::Any>(parameters, count), outIndexes, outValues);
}

// Basic hands over an array whose items are all texts as a sequence of texts.
uno::Sequence<uno::Any> Values(const uno::Any &result)
{
    uno::Sequence<uno::Any> values;
    // Basic's Array("failed") comes as a sequence of texts, so the first extraction fails and
    // leaves values empty, and the second succeeds. The texts are then wrapped one by one, so Read
    // has a single form to deal with. A result of neither form stays an empty sequence.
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
    // An empty sequence or a first item that is no text returns the default outcome, Failed, which
    // sends the caller to a direct load.
    if (!values.hasElements() || !(values[0] >>= outcome))
        return load;

    if (outcome == "nothing")
        load.outcome = OfficeLoad::Outcome::Nothing;
    else if (outcome == "other")
        load.outcome = OfficeLoad::Outcome::OtherDocument;
    else if (outcome == "text" && values.getLength() >= 5) {
        // The positions are those of QarvoLoad's array: 1 filter, 2 XModel, 3 XStorable, 4 the
        // linked flags. A change to that array has to be made here and in the length test as well.
        OUString filter;
        values[1] >>= filter;
        load.filter = ToQString(filter);
        values[2] >>= load.document.model;
        load.document.interfaces = values;
        // The flags keep the order of getGraphicObjects, so flag 0 belongs to picture 0. If item 4
        // is not a sequence of booleans, linkedPictures stays unset, which means unknown and not
        // "none linked".
        if (uno::Sequence<sal_Bool> linked; values[4] >>= linked)
            load.document.linkedPictures = std::vector<bool>(linked.begin(), linked.end());
        // The text "text" alone does not make a success: without a model there is nothing to
        // convert, so the outcome is Failed.
        load.outcome = load.document.model.is() ? OfficeLoad::Outcome::TextDocument : OfficeLoad::Outcome::Failed;
    }
    return load;
}

} // namespace

bool OfficeScripts::Installed(OfficeConnection &connection)
{
    if (!m_installTried) {
        // Marked before the attempt, so an office without Basic is asked once and not again at
        // each load or page count.
        m_installTried = true;
        try {
            PutBasicModule(StandardBasicLibrary(uno::Reference<script::XLibraryContainer>(
                               connection.CreateService("com.sun.star.script.ApplicationScriptLibraryContainer"),
                               uno::UNO_QUERY_THROW)),
                           QString::fromLatin1(kModule), QString::fromUtf8(kSource));
            const uno::Reference<script::provider::XScriptProviderFactory> factory(
                connection.Context()->getValueByName(
                    "/singletons/com.sun.star.script.provider.theMasterScriptProviderFactory"),
                uno::UNO_QUERY_THROW);
            const uno::Reference<script::provider::XScriptProvider> provider(
                factory->createScriptProvider(uno::Any(OUString())), uno::UNO_QUERY_THROW);
            m_load = Script(provider, "QarvoLoad");
            m_pageCount = Script(provider, "QarvoPageCount");
        } catch (const lang::DisposedException &) {
            // This handler has to stand before the one for uno::Exception, its base class. A lost
            // connection reaches the caller instead of passing for an office without Basic.
            throw;
        } catch (const uno::Exception &) {
            // An office built without Basic: everything is asked from here.
            m_load.clear();
            // Both go together: if the second lookup threw, m_load would already be set, and
            // CloseLater, which tests just m_load, would accept a document that no load comes to
            // close.
            m_pageCount.clear();
        }
    }
    return m_load.is() && m_pageCount.is();
}

OfficeLoad OfficeScripts::Load(OfficeConnection &connection, const OUString &url,
                               const uno::Sequence<beans::PropertyValue> &arguments, const QString &untitledTitle)
{
    if (!Installed(connection))
        return {};
    // The order has to match QarvoLoad's parameters. The last Any keeps the finished document
    // alive through the call after m_finished is cleared, and clearing it first means that a call
    // that throws does not leave the same document waiting again.
    const uno::Any parameters[] = {uno::Any(url), uno::Any(arguments), uno::Any(ToOUString(untitledTitle)),
                                   uno::Any(m_finished)};
    // Closed by this call, whatever becomes of the load.
    m_finished.clear();
    return Read(Values(Invoke(m_load, parameters, 4)));
}

bool OfficeScripts::CloseLater(const uno::Reference<frame::XModel> &model)
{
    // This tests m_load without installing anything, so it returns false until a first Load or
    // PageCount has set up the scripts. On false the document is still the caller's to close.
    if (!m_load.is() || m_finished.is())
        return false;
    m_finished = model;
    return true;
}

void OfficeScripts::ClosePending()
{
    // An empty m_finished gives an empty closeable, so calling this with nothing waiting does
    // nothing. The member is cleared before close, which may throw.
    const uno::Reference<util::XCloseable> closeable(m_finished, uno::UNO_QUERY);
    m_finished.clear();
    if (closeable.is())
        closeable->close(true);
}

std::optional<int> OfficeScripts::PageCount(OfficeConnection &connection, const uno::Reference<frame::XModel> &model)
{
    if (!Installed(connection))
        return {};
    const uno::Any parameter(model);
    // The starting value is the same -1 that QarvoPageCount returns on an error, so a result that
    // is no number and a failed count both end as nullopt. A result of 12 is returned as 12.
    sal_Int32 pages = -1;
    Invoke(m_pageCount, &parameter, 1) >>= pages;
    return pages < 0 ? std::nullopt : std::optional<int>(pages);
}

void OfficeScripts::Release()
{
    // A waiting document is let go here, not closed; ClosePending has to come before this for
    // that.
    m_finished.clear();
    m_load.clear();
    m_pageCount.clear();
}
