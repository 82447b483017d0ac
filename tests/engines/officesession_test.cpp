/*
 * Checks the session's decisions without an office: when it starts, reuses, replaces and quits an
 * instance, and in which order its failures are reported. A fake factory hands out fake
 * applications and counts creations and quits, and fake services record printer requests and
 * Ghostscript lookups. Tests steer the outcome through the factory's failure text, the service
 * results and the alive flag of the last application. The factory and the Calls record are
 * referred to, not copied, so both are declared before the session and outlive it.
 */
#include "core/convert/officesession.h"

#include <gtest/gtest.h>

namespace {

// A word processor that only answers Version, alive until told otherwise.
class FakeApplication : public WordApplication
{
public:
    // The quit counter belongs to the factory, so it can still be read after the session has
    // destroyed the application.
    explicit FakeApplication(QString version, int &quits) : m_version(std::move(version)), m_quits(quits) {}

    WordResult<QString> Version() override
    {
        return alive ? WordResult<QString>{m_version, {}} : WordResult<QString>::Failure("the office has ended");
    }
    QString SetVisible(bool visible) override
    {
        visibleSet = visible;
        return {};
    }
    QString SetDisplayAlerts(bool) override { return {}; }
    WordResult<std::unique_ptr<WordDocument>> Open(const QString &, const WordOpenOptions &) override { return {}; }
    WordResult<std::unique_ptr<WordDocument>> Add() override { return {}; }
    QString ActivePrinter() override { return {}; }
    QString SetActivePrinter(const QString &) override { return {}; }
    QString Run(const QString &) override { return {}; }
    WordResult<QList<WordFileConverter>> FileConverters() override { return {}; }
    bool IsAlive() override { return alive; }
    // Counts the request and leaves alive as it is, so a test sees exactly how often the session
    // asked.
    void Quit() override { ++m_quits; }

    bool alive = true;
    // Empty until SetVisible is called, which tells "hidden on purpose" from "never set".
    std::optional<bool> visibleSet;

private:
    QString m_version;
    int &m_quits;
};

class FakeFactory : public WordApplicationFactory
{
public:
    WordResult<std::unique_ptr<WordApplication>> Create() override
    {
        // Counted before the failure check, so a failed attempt counts too: the case with the
        // missing soffice.bin expects 1, not 0.
        ++creates;
        if (!failure.isEmpty())
            return WordResult<std::unique_ptr<WordApplication>>::Failure(failure);
        auto application = std::make_unique<FakeApplication>(version, quits);
        // Ownership goes to the caller, and this pointer is valid just as long as the caller keeps
        // the application. Tests use it while the session still holds the instance.
        last = application.get();
        return {std::move(application), {}};
    }
    WordResult<WordCapabilities> Capabilities() override { return {}; }

    QString version = "16.0 (LibreOffice 7.4.7.2)";
    QString failure;
    int creates = 0;
    int quits = 0;
    FakeApplication *last = nullptr;
};

struct Calls
{
    QStringList printers;
    int ghostscriptLookups = 0;
};

OfficeSessionServices Services(Calls &calls, QString printerReason, QString ghostscript)
{
    OfficeSessionServices services;
    // The record is captured by reference and the answers by value, so the strings passed to
    // Services need not outlive it.
    services.installVirtualPrinter = [&calls, printerReason](const QString &printer, const QString &) {
        calls.printers.append(printer);
        return printerReason;
    };
    services.locateGhostscript = [&calls, ghostscript] {
        ++calls.ghostscriptLookups;
        return ghostscript;
    };
    services.programDir = "/opt/qarvo/";
    return services;
}

} // namespace

TEST(OfficeSession, StartsOnceAndReusesALiveInstance)
{
    FakeFactory factory;
    Calls calls;
    OfficeSession session(factory, Services(calls, {}, "/usr/bin/gs"));
    EXPECT_FALSE(session.SessionUsed());
    EXPECT_EQ(session.StartOfficeSession(), QString());
    EXPECT_EQ(session.StartOfficeSession(), QString());
    EXPECT_EQ(factory.creates, 1);
    EXPECT_EQ(factory.last->visibleSet, false);
    // The printer is asked for at each of the two starts, while Ghostscript is looked up once and
    // its path kept.
    EXPECT_EQ(calls.printers, QStringList({"Qarvo Printer", "Qarvo Printer"}));
    EXPECT_EQ(calls.ghostscriptLookups, 1);
    EXPECT_EQ(session.PrinterName(), "Qarvo Printer");
    EXPECT_EQ(session.GhostscriptProgramPath(), "/usr/bin/gs");
    EXPECT_TRUE(session.SessionUsed());
    EXPECT_EQ(session.OfficeVersion(), 16);
}

TEST(OfficeSession, ADeadInstanceIsQuitAndReplaced)
{
    FakeFactory factory;
    Calls calls;
    OfficeSession session(factory, Services(calls, {}, "/usr/bin/gs"));
    ASSERT_EQ(session.StartOfficeSession(), QString());
    factory.last->alive = false;
    // A dead instance can't give its version, and the session reports that as -1.
    EXPECT_EQ(session.OfficeVersion(), -1);
    EXPECT_EQ(session.StartOfficeSession(), QString());
    EXPECT_EQ(factory.creates, 2);
    // The one quit is for the dead instance; its replacement is still running.
    EXPECT_EQ(factory.quits, 1);
    EXPECT_TRUE(session.Application()->IsAlive());
}

TEST(OfficeSession, FailuresComeInTheirOrder)
{
    struct FailureCase
    {
        QString printerReason;
        QString ghostscript;
        QString factoryFailure;
        QString error;
        int creates;
    };
    // The creates column shows how far a start got: a missing printer or Ghostscript stops it
    // before the factory is asked, giving 0, and a failing factory has been asked once.
    const FailureCase cases[] = {
        {"Can't install Printer Qarvo Printer", "/usr/bin/gs", {},
         "Error, Can not get PostScript Printer, reason=Can't install Printer Qarvo Printer, you must install a "
         "PostScript Printer in hand, then rename this PostScript Printer to \"Qarvo Printer\"",
         0},
        {{}, {}, {},
         "Can not find ghostscript path! You must install the Debian package \"ghostscript\" first (apt-get install "
         "ghostscript)",
         0},
        {{}, "/usr/bin/gs", "soffice.bin is missing",
         "Can not load LibreOffice, you must install LibreOffice first, please try again! (soffice.bin is missing)", 1},
    };
    for (const FailureCase &item : cases) {
        SCOPED_TRACE(item.error.toStdString());
        FakeFactory factory;
        factory.failure = item.factoryFailure;
        Calls calls;
        OfficeSession session(factory, Services(calls, item.printerReason, item.ghostscript));
        EXPECT_EQ(session.StartOfficeSession().toStdString(), item.error.toStdString());
        EXPECT_EQ(factory.creates, item.creates);
        // A failed start marks the session as used as well, though it leaves no application
        // behind.
        EXPECT_TRUE(session.SessionUsed());
        EXPECT_EQ(session.Application(), nullptr);
    }
}

TEST(OfficeSession, EndQuitsOnlyAStartedInstance)
{
    FakeFactory factory;
    Calls calls;
    {
        OfficeSession unused(factory, Services(calls, {}, "/usr/bin/gs"));
        unused.EndOfficeSession();
    }
    EXPECT_EQ(factory.quits, 0);
    EXPECT_EQ(calls.printers.size(), 0);

    OfficeSession session(factory, Services(calls, {}, "/usr/bin/gs"));
    ASSERT_EQ(session.StartOfficeSession(), QString());
    session.EndOfficeSession();
    EXPECT_EQ(factory.quits, 1);
    EXPECT_EQ(session.Application(), nullptr);
    // An ended session gives the same -1 as one whose instance died.
    EXPECT_EQ(session.OfficeVersion(), -1);
    // An end is not final: the next start creates a second instance.
    ASSERT_EQ(session.StartOfficeSession(), QString());
    EXPECT_EQ(factory.creates, 2);
}
