#pragma once

#include "engines/bridge/officeconnection.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/script/provider/XScript.hpp>

#include <QString>
#include <optional>
#include <vector>

// A document as the office's load handed it over.
struct LoadedDocument
{
    css::uno::Reference<css::frame::XModel> model;
    // The model's other interfaces, handed over typed: while they are held,
    // asking the model for them costs no round trip. Closing needs none: the
    // next load closes the document.
    css::uno::Sequence<css::uno::Any> interfaces;
    // Whether each picture, as loaded, is linked; unknown after a direct load.
    std::optional<std::vector<bool>> linkedPictures;
};

// What one load in the office came to.
struct OfficeLoad
{
    enum class Outcome {
        TextDocument,
        OtherDocument, // loaded, then closed: not a document of the word processor
        Nothing,       // the office gave no document and no reason
        Failed,        // the load threw: not known why, nothing is open
    };
    Outcome outcome = Outcome::Failed;
    LoadedDocument document;
    QString filter; // the import filter the office chose
};

// Basic functions of the office's own library that do in one call into the
// office what takes several round trips over the bridge from here. A load
// opens, titles and reads what a conversion asks next, where the same from
// here costs about ten round trips, and it closes the document finished
// before. Run inside OfficeConnection::Call.
class OfficeScripts
{
public:
    // Failed, with nothing loaded, when the load threw or the office has no
    // Basic: the caller then loads directly, for the office's own words.
    // untitledTitle: the title for a document without one; empty: none.
    OfficeLoad Load(OfficeConnection &connection, const OUString &url,
                    const css::uno::Sequence<css::beans::PropertyValue> &arguments, const QString &untitledTitle);
    // Leaves a finished document to be closed by the next load: false when
    // the office has no scripts, or another one waits already.
    bool CloseLater(const css::uno::Reference<css::frame::XModel> &model);
    // Closes a finished document that no load took.
    void ClosePending();
    // Pages of the print layout; nothing when the office could not tell.
    std::optional<int> PageCount(OfficeConnection &connection, const css::uno::Reference<css::frame::XModel> &model);
    void Release();

private:
    // Put into the office's "Standard" library at the first use.
    bool Installed(OfficeConnection &connection);

    bool m_installTried = false;
    css::uno::Reference<css::script::provider::XScript> m_load;
    css::uno::Reference<css::script::provider::XScript> m_pageCount;
    css::uno::Reference<css::frame::XModel> m_finished;
};
