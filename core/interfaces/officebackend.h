/*
 * Joins an office session and a dispatcher into one converter for a batch. Each call is passed on
 * unchanged to the dispatcher, which was built on this object's own session.
 */
#pragma once

#include "core/convert/documentdispatcher.h"
#include "core/convert/officesession.h"
#include "core/interfaces/conversionbackend.h"

// The converter of one queue worker: an office session of its own and the
// dispatcher that drives it.
class OfficeBackend : public ConversionBackend
{
public:
    OfficeBackend(WordApplicationFactory &factory, OfficeSessionServices services, PostScriptRenderer &renderer,
                  DispatcherSettings settings, DialogWatchdogFactory watchdogs = IdleDialogWatchdogs())
        : m_session(factory, std::move(services))
        , m_dispatcher(m_session, renderer, std::move(settings), std::move(watchdogs))
    {
    }

    QString StartOfficeSession() override { return m_dispatcher.StartOfficeSession(); }
    QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                            const ConversionOptions &options) override
    {
        return m_dispatcher.ConvertDocument(source, destination, formatNumber, options);
    }
    QStringList WrittenFiles() const override { return m_dispatcher.WrittenFiles(); }
    // Overridden because the base version runs ConvertDocument to its end before it returns, which
    // would keep the office from starting the next file early.
    std::shared_future<ConversionEnd> StartConversion(const QString &source, const QString &destination,
                                                      int formatNumber, const ConversionOptions &options) override
    {
        return m_dispatcher.StartConversion(source, destination, formatNumber, options);
    }
    void EndBatch() override { m_dispatcher.EndBatch(); }

private:
    // Must stay declared before the dispatcher, whose constructor receives it: members are built
    // in this order and destroyed in reverse.
    OfficeSession m_session;
    DocumentDispatcher m_dispatcher;
};
