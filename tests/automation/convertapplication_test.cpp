/*
 * Tests the D-Bus side of the converter inside this process, with a recorder in place of the real
 * conversion. A client's call crosses a private bus to the ConvertApplication object, which passes
 * a request and a completion hook to the recorder; the test calls the hook and checks the reply
 * the client receives. Server and clients depend on the same event loop, so calls are sent without
 * blocking and each wait runs events. The grace time tests watch the same object for pending
 * calls.
 */
#include "automation/automationservice.h"
#include "automation/convertapplication.h"
#include "automation/gracetime.h"
#include "tests/automation/interfacedescription.h"
#include "tests/common/eventwait.h"
#include "tests/common/privatebus.h"

#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace {
const QString kService = QString::fromLatin1(kAutomationServiceName);
const QString kPath = QString::fromLatin1(kAutomationObjectPath);
const QString kInterface = QStringLiteral("qarvodocumentconverter.IConvertApplication");

// Stands in for the conversion queue: keeps every request with its answer
// hook, so a test decides when and how each one ends.
struct RecordingConversion
{
    struct Entry
    {
        FolderConversionRequest request;
        // Calling this hook is what lets the reply go out, so until a test does so the client's
        // call stays open.
        FolderConversionDone done;
    };
    QList<Entry> entries;

    FolderConversion Function()
    {
        // The returned function keeps a pointer to this recorder, so the recorder must stay in
        // place for as long as the object using it may receive calls.
        return [this](const FolderConversionRequest &request, FolderConversionDone done) {
            entries.append({request, std::move(done)});
        };
    }
};

// The service on a private bus, and clients that call it.
class ConvertApplicationService : public testing::Test
{
protected:
    void SetUp() override
    {
        QDBusConnection server = m_bus.Connect("server");
        // An empty text means the object was published; otherwise the text says why not, and the
        // test stops here.
        ASSERT_EQ(PublishConvertApplication(m_object, server), QString());
    }

    QDBusPendingCall CallConvertFolder(const QString &client, const QString &source, const QString &format = "-1")
    {
        // Looks the connection up by name first, so a client that calls twice keeps one connection
        // and therefore one identity on the bus.
        const QDBusConnection connection = QDBusConnection(client).isConnected() ? QDBusConnection(client)
                                                                                    : m_bus.Connect(client);
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "ConvertFolder");
        call << source << QString() << format << 0 << QString();
        return connection.asyncCall(call, 600000);
    }

    // Lets the bus carry messages until the recorder holds that many requests.
    bool WaitForRequests(int count)
    {
        // The wait ends at the count or above, and the second check then rejects a surplus: if two
        // requests arrive while one is expected, the result is false.
        return RunEventsUntil([&] { return m_conversion.entries.size() >= count; }, 10s) &&
               m_conversion.entries.size() == count;
    }

    static QString Answer(QDBusPendingCall call)
    {
        RunEventsUntil([&call] { return call.isFinished(); }, 10s);
        const QDBusPendingReply<QString> reply(call);
        return reply.isError() ? "error: " + reply.error().message() : reply.value();
    }

    // The order of these members matters. The object is built from the recorder's function, so it
    // comes last, and it is destroyed first, while the recorder and the bus still exist.
    PrivateBus m_bus;
    RecordingConversion m_conversion;
    ConvertApplication m_object{m_conversion.Function()};
};
} // namespace

TEST_F(ConvertApplicationService, CallsFromTwoClientsAreQueuedInArrivalOrderAndEachGetsItsOwnAnswer)
{
    QDBusPendingCall first = CallConvertFolder("first", "/docs/first/");
    // Waiting here before the second call is sent fixes the arrival order that the entries are
    // checked against.
    ASSERT_TRUE(WaitForRequests(1));
    QDBusPendingCall second = CallConvertFolder("second", "/docs/second/*.rtf", "12");
    ASSERT_TRUE(WaitForRequests(2));
    EXPECT_EQ(m_conversion.entries[0].request.srcFilePath, "/docs/first/");
    EXPECT_EQ(m_conversion.entries[1].request.srcFilePath, "/docs/second/*.rtf");
    EXPECT_EQ(m_conversion.entries[1].request.destFileFormat, "12");
    EXPECT_EQ(m_object.PendingCalls(), 2);
    // Neither call is answered before its request is done.
    RunEventsUntil([] { return false; }, 200ms);
    EXPECT_FALSE(first.isFinished());
    EXPECT_FALSE(second.isFinished());

    // The first field is the answer text and the second a failure message. With both empty the
    // client gets an empty answer, which means success.
    m_conversion.entries[0].done({QString(), QString()});
    m_conversion.entries[1].done({"Error, File Format 12 do not exist!\r\n", QString()});
    EXPECT_EQ(Answer(first), QString());
    EXPECT_EQ(Answer(second), "Error, File Format 12 do not exist!\r\n");
}

TEST_F(ConvertApplicationService, ArgumentsReachTheRequest)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "ConvertFolder");
    // The 7 shows that a number other than 1 also turns sub folders on.
    call << "/in/*.doc" << "[With Same File Tree]/out" << "-5" << 7 << "ignored";
    const QDBusPendingCall pending = m_bus.Connect("client").asyncCall(call);
    ASSERT_TRUE(WaitForRequests(1));
    const FolderConversionRequest &request = m_conversion.entries[0].request;
    EXPECT_EQ(request.srcFilePath, "/in/*.doc");
    EXPECT_EQ(request.destFilePath, "[With Same File Tree]/out");
    EXPECT_EQ(request.destFileFormat, "-5");
    EXPECT_TRUE(request.isSubFolder);
    m_conversion.entries[0].done({});
    EXPECT_EQ(Answer(pending), QString());
}

TEST_F(ConvertApplicationService, AClientThatLeavesBeforeItsAnswerDisturbsNoOne)
{
    int finished = 0;
    // Counts the signal, which is expected once when the last pending call is done and not once
    // per call: two calls end below, yet the count is 1.
    QObject::connect(&m_object, &ConvertApplication::CallsFinished, [&finished] { ++finished; });
    CallConvertFolder("leaving", "/docs/leaving/");
    ASSERT_TRUE(WaitForRequests(1));
    // The client goes away while its request is still open, so the hook called for it below has no
    // one left to answer.
    m_bus.Disconnect("leaving");
    QDBusPendingCall staying = CallConvertFolder("staying", "/docs/staying/");
    ASSERT_TRUE(WaitForRequests(2));

    // The abandoned request still has to be completed, or the pending count would not return to 0.
    m_conversion.entries[0].done({"Error, Can't convert a! Error Reason is b\r\n", QString()});
    m_conversion.entries[1].done({});
    EXPECT_EQ(Answer(staying), QString());
    EXPECT_EQ(m_object.PendingCalls(), 0);
    EXPECT_EQ(finished, 1);
    // The service still answers afterwards.
    QDBusPendingCall later = CallConvertFolder("later", "/docs/later/");
    // The recorder keeps finished entries, so the third request is found at index 2.
    ASSERT_TRUE(WaitForRequests(3));
    m_conversion.entries[2].done({"line\r\n", QString()});
    EXPECT_EQ(Answer(later), "line\r\n");
}

TEST_F(ConvertApplicationService, AFailureThatEscapesTheConversionIsAnErrorReplyWithItsMessage)
{
    QDBusPendingCall call = CallConvertFolder("client", "/docs/");
    ASSERT_TRUE(WaitForRequests(1));
    // Filling the second field makes the reply a D-Bus error that carries this message unchanged,
    // instead of a normal answer.
    m_conversion.entries[0].done({QString(), "the office went away"});
    ASSERT_TRUE(RunEventsUntil([&call] { return call.isFinished(); }, 10s));
    ASSERT_TRUE(call.isError());
    EXPECT_EQ(call.error().type(), QDBusError::Failed);
    EXPECT_EQ(call.error().message(), "the office went away");
}

TEST_F(ConvertApplicationService, VisibleStaysFalseAfterBeingSetToTrue)
{
    const QDBusConnection client = m_bus.Connect("client");
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    QDBusMessage set = QDBusMessage::createMethodCall(kService, kPath, properties, "Set");
    // The standard Set method takes its value as a variant. The extra QDBusVariant provides that;
    // a bare bool would be sent with another signature.
    set << kInterface << QString("Visible") << QVariant::fromValue(QDBusVariant(true));
    // Setting the property is accepted without an error, although the value read back afterwards
    // is still false.
    EXPECT_EQ(CallAndWait(client, set).type(), QDBusMessage::ReplyMessage);
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, properties, "Get");
    get << kInterface << QString("Visible");
    const QDBusMessage visible = CallAndWait(client, get);
    ASSERT_EQ(visible.type(), QDBusMessage::ReplyMessage) << visible.errorMessage().toStdString();
    // Get also returns a variant, so the value is unwrapped from the reply argument first and from
    // the D-Bus variant second.
    const QVariant value = visible.arguments().value(0).value<QDBusVariant>().variant();
    EXPECT_EQ(value.typeId(), QMetaType::Bool);
    EXPECT_FALSE(value.toBool());
}

TEST_F(ConvertApplicationService, IntrospectionEqualsTheShippedTypeLibrary)
{
    const QString shipped = InterfaceDescription(ShippedTypeLibrary(), kInterface);
    ASSERT_TRUE(shipped.contains("method name=ConvertFolder")) << shipped.toStdString();
    EXPECT_EQ(InterfaceDescription(IntrospectService(m_bus.Connect("client"), kService, kPath), kInterface), shipped);
}

TEST_F(ConvertApplicationService, ASecondProgramCannotTakeTheName)
{
    RecordingConversion otherConversion;
    ConvertApplication other(otherConversion.Function());
    // The fixture already holds the name on this bus, so a second object on another connection has
    // to be turned away with a text.
    const QString error = PublishConvertApplication(other, m_bus.Connect("other"));
    EXPECT_TRUE(error.contains("another program owns the name")) << error.toStdString();
    EXPECT_TRUE(error.contains(kService));
}

TEST(ConvertApplicationWithoutBus, PublishingOnAMissingBusIsAnErrorText)
{
    RecordingConversion conversion;
    ConvertApplication object(conversion.Function());
    // Qt doesn't throw for an address that can't be reached; it returns a connection that isn't
    // connected, and publishing has to turn that into a text.
    const QString error =
        PublishConvertApplication(object, QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "missing"));
    EXPECT_TRUE(error.startsWith("Error, can't offer qarvodocumentconverter.ConvertApplication on the session bus"))
        << error.toStdString();
    // Qt keeps the connection under its name even though it failed, so it is removed here.
    QDBusConnection::disconnectFromBus("missing");
}

TEST_F(ConvertApplicationService, GraceTimeEndsOnlyWhenNoCallIsPending)
{
    GraceTime grace(m_object, 100ms);
    int expired = 0;
    QObject::connect(&grace, &GraceTime::Expired, [&expired] { ++expired; });
    QDBusPendingCall call = CallConvertFolder("client", "/docs/");
    ASSERT_TRUE(WaitForRequests(1));
    // A start whose first call arrived in time stays while the call runs.
    EXPECT_FALSE(RunEventsUntil([&] { return expired > 0; }, 600ms));
    // Completing the call leaves nothing pending, so the 100 ms can now run out. The 600 ms wait
    // above was six times as long and would have shown an early end.
    m_conversion.entries[0].done({});
    EXPECT_EQ(Answer(call), QString());
    EXPECT_TRUE(RunEventsUntil([&] { return expired > 0; }, 10s));
    EXPECT_EQ(expired, 1);
}

TEST(GraceTime, AStartThatNoOneCallsEnds)
{
    RecordingConversion conversion;
    ConvertApplication object(conversion.Function());
    // No call arrives at this object, so the grace time has to run from the moment it is created.
    GraceTime grace(object, 50ms);
    bool expired = false;
    QObject::connect(&grace, &GraceTime::Expired, [&expired] { expired = true; });
    EXPECT_TRUE(RunEventsUntil([&] { return expired; }, 10s));
}

TEST_F(ConvertApplicationService, AnArgumentOver64KiBIsRefusedWithAnErrorText)
{
    // 65536 characters. They are plain ASCII, so the length is the same in UTF-8, and one more
    // letter makes 65537, the shortest text that is refused.
    const QString longest(64 * 1024, 'a');
    // Makes one text at a time too long. The int sits between the third and fourth text, so index
    // 3 is the method's fifth argument, which is held to the limit as well.
    for (int argument = 0; argument < 4; ++argument) {
        SCOPED_TRACE(argument);
        QStringList texts{"/docs/", QString(), "-1", QString()};
        texts[argument] = longest + 'a';
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "ConvertFolder");
        call << texts[0] << texts[1] << texts[2] << 0 << texts[3];
        QDBusPendingCall pending = m_bus.Connect("client").asyncCall(call);
        ASSERT_TRUE(RunEventsUntil([&pending] { return pending.isFinished(); }, 10s));
        ASSERT_TRUE(pending.isError());
        EXPECT_EQ(pending.error().message(),
                  "Error, an argument of ConvertFolder is longer than 64 KiB and is refused!");
    }
    EXPECT_TRUE(m_conversion.entries.isEmpty()) << "nothing reached the conversion";
    // 64 KiB itself is still taken.
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "ConvertFolder");
    call << longest << QString() << "-1" << 0 << QString();
    const QDBusPendingCall pending = m_bus.Connect("client").asyncCall(call);
    // A count of exactly 1 also confirms that none of the four refused calls arrived late.
    ASSERT_TRUE(WaitForRequests(1));
    m_conversion.entries[0].done({});
    EXPECT_EQ(Answer(pending), QString());
}
