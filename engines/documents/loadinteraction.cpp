#include "engines/documents/loadinteraction.h"

#include "engines/bridge/unohelpers.h"

#include <com/sun/star/document/FilterOptionsRequest.hpp>
#include <com/sun/star/document/XInteractionFilterOptions.hpp>
#include <com/sun/star/task/ErrorCodeRequest.hpp>
#include <com/sun/star/task/PasswordRequest.hpp>
#include <com/sun/star/task/XInteractionAbort.hpp>

using namespace css;

namespace {

// ERRCODE_SVX_WRONGPASS: how the binary Word filter reports a missing or
// wrong password, instead of asking for one.
constexpr sal_Int32 kWrongPasswordErrorCode = 0x1000F;

template <typename Continuation>
uno::Reference<Continuation> FindContinuation(const uno::Reference<task::XInteractionRequest> &request)
{
    for (const auto &continuation : request->getContinuations()) {
        uno::Reference<Continuation> found(continuation, uno::UNO_QUERY);
        if (found.is())
            return found;
    }
    return {};
}

} // namespace

void LoadInteraction::handle(const uno::Reference<task::XInteractionRequest> &request)
{
    const uno::Any question = request->getRequest();
    document::FilterOptionsRequest filterOptions;
    if (question >>= filterOptions) {
        if (auto answer = FindContinuation<document::XInteractionFilterOptions>(request); answer.is()) {
            answer->setFilterOptions(filterOptions.rProperties);
            answer->select();
            return;
        }
    }
    task::PasswordRequest password;
    task::ErrorCodeRequest errorCode;
    if ((question >>= password) || ((question >>= errorCode) && errorCode.ErrCode == kWrongPasswordErrorCode)) {
        m_passwordRequested = true;
    } else if (errorCode.ErrCode != 0) {
        m_lastRequest = QStringLiteral("office error 0x%1").arg(errorCode.ErrCode, 0, 16);
    } else {
        // Messages of release builds are often only a source location.
        uno::Exception exception;
        question >>= exception;
        m_lastRequest = ToQString(exception.Message).trimmed();
        if (m_lastRequest.isEmpty() || m_lastRequest.startsWith("at "))
            m_lastRequest = ToQString(question.getValueTypeName()).section('.', -1);
    }
    if (auto abort = FindContinuation<task::XInteractionAbort>(request); abort.is())
        abort->select();
}
