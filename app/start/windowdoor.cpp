#include "app/start/windowdoor.h"

#include "automation/automationservice.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace {
const char kWindowPath[] = "/Window";
const char kWindowInterface[] = "qarvodocumentconverter.Window";
// The owner answers once its own start is through, which waits for the
// office's first answer (bounded at two minutes); a window that does not
// answer within this is taken for none.
constexpr int kHandOverTimeoutMs = 150000;
} // namespace

WindowDoor::WindowDoor(std::function<void(const QStringList &)> open, QObject *parent)
    : QObject(parent)
    , m_open(std::move(open))
{
}

WindowDoor::~WindowDoor()
{
    if (m_published)
        QDBusConnection::sessionBus().unregisterObject(QString::fromLatin1(kWindowPath));
}

QString WindowDoor::Publish()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_published = bus.isConnected()
                  && bus.registerObject(QString::fromLatin1(kWindowPath), this, QDBusConnection::ExportScriptableSlots);
    return m_published ? QString() : bus.lastError().message();
}

bool WindowDoor::HandOver(const QStringList &files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kAutomationServiceName), QString::fromLatin1(kWindowPath),
                                       QString::fromLatin1(kWindowInterface), QStringLiteral("Open"));
    // Only a program that runs counts: the bus must not start one for this call.
    call.setAutoStartService(false);
    call << files;
    return bus.call(call, QDBus::Block, kHandOverTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void WindowDoor::Open(const QStringList &files)
{
    m_open(files);
}
