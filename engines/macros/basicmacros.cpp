/*
 * Stores Basic modules in a "Standard" library and runs a document's macros. ImportBasicModule and
 * RunBasicMacro both reach the document's library through StandardLibrary and write to it with
 * PutBasicModule. A run goes through a temporary module that calls the macro and returns its
 * outcome as text. Expected failures come back as translated messages, while UNO exceptions pass
 * on to the caller.
 */
#include "engines/macros/basicmacros.h"

#include "engines/bridge/unohelpers.h"
#include "engines/macros/basicmodulefile.h"
#include "support/translation/translation.h"

#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/document/XEmbeddedScripts.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>
#include <com/sun/star/script/provider/XScript.hpp>
#include <com/sun/star/script/provider/XScriptProviderSupplier.hpp>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace css;

namespace {

const char *const kLibrary = "Standard";
const char *const kRunnerModule = "QarvoMacroRunner";
const char *const kRunnerSuccess = "OK";

// A model without embedded scripts ends in an exception here, so callers can use the library
// without a null check.
uno::Reference<container::XNameContainer> StandardLibrary(const uno::Reference<frame::XModel> &model)
{
    uno::Reference<document::XEmbeddedScripts> scripts(model, uno::UNO_QUERY_THROW);
    return StandardBasicLibrary(uno::Reference<script::XLibraryContainer>(scripts->getBasicLibraries(),
                                                                          uno::UNO_QUERY_THROW));
}

// Basic swallows the errors of a headless run: a wrapper catches them and
// reports them as its result, and a void result means it never ran.
QString RunnerSource(const QString &macro)
{
    // The two-argument arg() fills both places in one pass. For "Module1.Main" the third line
    // becomes that call, and the function returns "OK" if it comes back. Exit Function keeps a
    // good run from falling through into the error text.
    return QStringLiteral("Function QarvoRunMacro() As String\n"
                          "    On Error GoTo Failed\n"
                          "    %1\n"
                          "    QarvoRunMacro = \"%2\"\n"
                          "    Exit Function\n"
                          "Failed:\n"
                          "    QarvoRunMacro = \"Error \" & Err & \" in line \" & Erl & \": \" & Error$\n"
                          "End Function\n")
        .arg(macro, kRunnerSuccess);
}

} // namespace

uno::Reference<container::XNameContainer>
StandardBasicLibrary(const uno::Reference<script::XLibraryContainer> &libraries)
{
    const OUString library = OUString::createFromAscii(kLibrary);
    // createLibrary throws for a name already in use, hence the test. A library's modules can't be
    // reached until it is loaded, so loadLibrary comes before the library is handed out.
    if (!libraries->hasByName(library))
        libraries->createLibrary(library);
    libraries->loadLibrary(library);
    return uno::Reference<container::XNameContainer>(libraries->getByName(library), uno::UNO_QUERY_THROW);
}

void PutBasicModule(const uno::Reference<container::XNameContainer> &library, const QString &name,
                    const QString &source)
{
    const OUString moduleName = ToOUString(name);
    const uno::Any moduleSource(ToOUString(source));
    // insertByName throws for a name that exists and replaceByName for one that doesn't, so the
    // choice lets the same module be stored repeatedly.
    if (library->hasByName(moduleName))
        library->replaceByName(moduleName, moduleSource);
    else
        library->insertByName(moduleName, moduleSource);
}

QString ImportBasicModule(const uno::Reference<frame::XModel> &model, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Tr("Can't read the macro module %1: %2").arg(path, file.errorString());
    // completeBaseName removes just the last suffix: "my.tools.bas" gives "my.tools", which the
    // parser makes into "my_tools" if the file names no module itself.
    const BasicModule module = ParseBasicModule(QFileInfo(path).completeBaseName(), QString::fromUtf8(file.readAll()));
    PutBasicModule(StandardLibrary(model), module.name, module.source);
    return {};
}

QString RunBasicMacro(const uno::Reference<frame::XModel> &model, const QString &name)
{
    // "Main" and "Module1.Main" pass; "A.B.C" has too many parts, and "Module1." or an empty name
    // has an empty part that is no identifier. The name is pasted into the runner's source as it
    // stands, so nothing but identifiers may get through.
    const QStringList parts = name.split('.');
    if (parts.size() > 2 || !std::all_of(parts.begin(), parts.end(), IsBasicIdentifier))
        return Tr("%1 is not a macro name").arg(name);
    const auto library = StandardLibrary(model);
    PutBasicModule(library, kRunnerModule, RunnerSource(name));
    // The runner is not part of the document: it goes however the run ends.
    struct RunnerRemoval
    {
        // A reference is enough: library is declared before removal and so outlives it. The
        // destructor also runs when getScript or invoke throws, and it must not let out an
        // exception of its own.
        const uno::Reference<container::XNameContainer> &library;
        ~RunnerRemoval()
        {
            try {
                library->removeByName(OUString::createFromAscii(kRunnerModule));
            } catch (const uno::Exception &) {
                // A dead office takes the runner with it.
            }
        }
    } removal{library};
    uno::Reference<script::provider::XScriptProviderSupplier> supplier(model, uno::UNO_QUERY_THROW);
    const auto script = supplier->getScriptProvider()->getScript(
        ToOUString(QStringLiteral("vnd.sun.star.script:%1.%2.QarvoRunMacro?language=Basic&location=document")
                       .arg(kLibrary, kRunnerModule)));
    uno::Sequence<sal_Int16> outIndexes;
    uno::Sequence<uno::Any> outValues;
    const uno::Any result = script->invoke({}, outIndexes, outValues);
    OUString outcome;
    // A void result can't be extracted as text, which tells a macro that never ran from one that
    // failed with a message.
    if (!(result >>= outcome))
        return Tr("The macro %1 could not be run").arg(name);
    return outcome == OUString::createFromAscii(kRunnerSuccess)
        ? QString()
        : Tr("The macro %1 failed: %2").arg(name, ToQString(outcome));
}
