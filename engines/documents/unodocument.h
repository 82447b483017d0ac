#pragma once

#include "core/interfaces/wordapplication.h"
#include "engines/bridge/officeconnection.h"
#include "engines/macros/officescripts.h"
#include "support/translation/translation.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <memory>
#include <optional>
#include <vector>

// A document open in the office. It keeps its office alive (shared
// connection) and is closed without saving when dropped.
class UnoDocument : public WordDocument
{
public:
    UnoDocument(std::shared_ptr<OfficeConnection> connection, LoadedDocument loaded, const QString &location,
                bool readOnly);
    ~UnoDocument() override;

    QString UnProtect(const QString &password) override;
    QString SaveAs(const QString &path, int saveFormat, const WordSaveChoices &choices) override;
    QString SaveCopyAs(const QString &path, int saveFormat, const WordSaveChoices &choices) override;
    QString Save() override;
    QString Close() override;
    QString PrintOut(const QString &outputFile, const WordPageRange &range) override;

    QString SetTrackRevisions(bool on) override;
    QString SetPrintRevisions(bool on) override;
    QString SetShowRevisions(bool on) override;

    WordResult<int> InlineShapeCount() override;
    WordResult<int> InlineShapeType(int item) override;
    QString BreakInlineShapeLink(int item) override;
    QString AddPicture(const QString &path, double widthPoints, double heightPoints) override;

    WordResult<int> PageCount() override;
    QString SetMargins(double top, double bottom, double left, double right) override;

    QString ImportMacroModule(const QString &path) override;
    QString RunMacro(const QString &name) override;

private:
    // Runs body against the open model under the office's call bound.
    template <typename Body>
    QString Call(Body &&body);
    QString SetModelFlag(const char *property, bool on);
    // Drops this side's references to a closed document.
    void Forget();
    // Asked of the office once: each look costs round trips over the bridge.
    const css::uno::Reference<css::container::XIndexAccess> &Pictures();
    // With takeName, the file written becomes the document's own when its filter loads too.
    QString Export(const QString &path, int saveFormat, const WordSaveChoices &choices, bool takeName);

    std::shared_ptr<OfficeConnection> m_connection;
    css::uno::Reference<css::frame::XModel> m_model;
    css::uno::Sequence<css::uno::Any> m_interfaces;
    // Known without asking until something may have changed the pictures.
    std::optional<std::vector<bool>> m_linkedPictures;
    css::uno::Reference<css::container::XIndexAccess> m_pictures;
    QString m_location;
    int m_locationFormat = -1; // -1: the source, in its own format
    WordSaveChoices m_locationChoices;
    bool m_readOnly = true;
};

template <typename Body>
QString UnoDocument::Call(Body &&body)
{
    if (!m_model.is())
        return Tr("The document is closed");
    return m_connection->Call(std::forward<Body>(body));
}
