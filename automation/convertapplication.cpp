#include "automation/convertapplication.h"

#include "convertapplicationadaptor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>

ConvertApplication::ConvertApplication(FolderConversion conversion, QObject *parent)
    : QObject(parent)
    , m_conversion(std::move(conversion))
{
    new ConvertApplicationAdaptor(this);
}

QString ConvertApplication::ConvertFolder(const QString &srcFilePath, const QString &destFilePath,
                                          const QString &destFileFormat, int isSubFolder, const QString &)
{
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    if (m_pendingCalls++ == 0)
        Q_EMIT CallsStarted();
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
