#pragma once

#include <com/sun/star/task/XInteractionHandler.hpp>
#include <cppuhelper/implbase1.hxx>

#include <QString>

// Answers the questions the office asks while loading a document, so that
// none waits for a person: a password request is refused (the password given
// to the load was missing or wrong), filter options keep their defaults, and
// anything else is aborted. It remembers what was asked, so that a failed
// load can be worded.
class LoadInteraction : public cppu::WeakImplHelper1<css::task::XInteractionHandler>
{
public:
    void SAL_CALL handle(const css::uno::Reference<css::task::XInteractionRequest> &request) override;

    bool PasswordRequested() const { return m_passwordRequested; }
    // What the last other request reported; empty when there was none.
    QString LastRequest() const { return m_lastRequest; }

private:
    bool m_passwordRequested = false;
    QString m_lastRequest;
};
