/*
 * Answers D-Bus calls asynchronously: ConvertFolder checks the argument sizes, hands the request
 * to the conversion function and returns, and the callback sends the real reply later. Between the
 * two the call is counted in m_pendingCalls, whose steps from 0 to 1 and back to 0 raise the two
 * signals.
 */
#include "automation/convertapplication.h"

#include "convertapplicationadaptor.h"
#include "support/translation/translation.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>

namespace {
// No path or format number comes near this: a longer argument is refused
// before it costs the program memory in every step that follows.
constexpr qsizetype kLongestArgumentBytes = 64 * 1024;
} // namespace

ConvertApplication::ConvertApplication(FolderConversion conversion, QObject *parent)
    : QObject(parent)
    , m_conversion(std::move(conversion))
{
    // A child of this object, deleted along with it.
    new ConvertApplicationAdaptor(this);
}

QString ConvertApplication::ConvertFolder(const QString &srcFilePath, const QString &destFilePath,
                                          const QString &destFileFormat, int isSubFolder, const QString &unused)
{
    for (const QString *argument : {&srcFilePath, &destFilePath, &destFileFormat, &unused}) {
        // A UTF-16 unit takes at most three bytes in UTF-8, so up to 21845 units (65535 bytes)
        // pass without being converted; longer arguments are measured exactly.
        if (argument->size() * 3 > kLongestArgumentBytes && argument->toUtf8().size() > kLongestArgumentBytes) {
            sendErrorReply(QDBusError::InvalidArgs,
                           Tr("Error, an argument of ConvertFolder is longer than %1 KiB and is refused!")
                               .arg(kLongestArgumentBytes / 1024));
            return QString();
        }
    }
    // Without this, Qt would send the empty string returned below as the answer. The message and
    // connection are copied now because the call context is valid only during this call.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    if (m_pendingCalls++ == 0)
        Q_EMIT CallsStarted();
    // The object may be gone when the result arrives; the reply is still sent, and only the
    // counting is skipped.
    const QPointer<ConvertApplication> self(this);
    m_conversion({srcFilePath, destFilePath, destFileFormat, isSubFolder != 0},
                 [self, call, bus](const FolderConversionResult &result) mutable {
                     bus.send(result.failure.isEmpty() ? call.createReply(result.errorLines)
                                                       : call.createErrorReply(QDBusError::Failed, result.failure));
                     if (self && --self->m_pendingCalls == 0)
                         Q_EMIT self->CallsFinished();
                 });
    // The real answer goes out when the request is done.
    return QString();
}
