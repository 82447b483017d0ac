/*
 * Feeds hand-made version records to WindowsVersionText and compares the resulting text with a
 * table, so the Windows wording can be checked on Linux. Two helpers fill in typical records, and
 * the tests then change single fields to reach the special cases. The last test needs the real
 * system: it compares OperatingSystemText with what the kernel and /etc/os-release say.
 */
#include "support/systeminfo.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Fills an extended record of platform 2. The build is fixed at 1000, which is why most expected
// texts end in "(Build 1000)"; a test that needs another build overwrites it.
WindowsVersionRecord Nt(uint32_t major, uint32_t minor, uint8_t productType, uint16_t suite,
                        const QString &servicePack = "Service Pack 1")
{
    WindowsVersionRecord record;
    record.extended = true;
    record.platformId = 2;
    record.majorVersion = major;
    record.minorVersion = minor;
    record.productType = productType;
    record.suiteMask = suite;
    record.servicePack = servicePack;
    record.buildNumber = 1000;
    return record;
}

// Leaves the extended flag at its default. The expected texts for this platform hold just the
// product name, with the letter in servicePack choosing the release: minor version 0 with " B" or
// " C" gives "95 OSR2", with " A" plain "95".
WindowsVersionRecord Win9x(uint32_t minor, const QString &servicePack)
{
    WindowsVersionRecord record;
    record.platformId = 1;
    record.majorVersion = 4;
    record.minorVersion = minor;
    record.servicePack = servicePack;
    return record;
}

TEST(WindowsVersionText, EveryRowOfThePlatformTable)
{
    WindowsVersionRecord xpSp2 = Nt(5, 1, 1, 0, "Service Pack 2");
    xpSp2.buildNumber = 0x0A280A28; // only the low 16 bits are the build: 2600

    // The same system without the extended part. Its product type is still 1, yet the expected
    // text has no "Professional" line, so the edition may be taken from extended records only.
    WindowsVersionRecord xpBasic = xpSp2;
    xpBasic.extended = false;
    xpBasic.productType = 1;

    // Written in lower case on purpose: the expected "Service Pack 6a" shows that letter case is
    // ignored when the hotfix turns 6 into 6a.
    WindowsVersionRecord nt4Sp6a = Nt(4, 0, 1, 0, "service pack 6");
    nt4Sp6a.hasHotfixQ246009 = true;

    WindowsVersionRecord win32s;
    win32s.platformId = 0;
    WindowsVersionRecord unknownPlatform = Nt(6, 1, 1, 0);
    // The version numbers are valid, so the empty result can come only from the platform id.
    unknownPlatform.platformId = 3;

    // The parts of a text are separated by line breaks, and an empty service pack keeps its empty
    // line. For 5.2 servers the order of the suite checks matters: 0x0082 holds both 0x0080 and
    // 0x0002 and must give Datacenter. Web needs the mask to equal 0x0400, as 0x0410 falls through
    // to Standard. Product type 2 gets no edition line in the 5.1 row.
    const struct
    {
        const char *what;
        WindowsVersionRecord record;
        QString text;
    } cases[] = {
        {"Win32s", win32s, "Microsoft Win32s"},
        {"95", Win9x(0, " A"), "Microsoft Windows 95"},
        {"95 OSR2 (B)", Win9x(0, " B"), "Microsoft Windows 95 OSR2"},
        {"95 OSR2 (C)", Win9x(0, " C"), "Microsoft Windows 95 OSR2"},
        {"98", Win9x(10, ""), "Microsoft Windows 98"},
        {"98 SE", Win9x(10, " A"), "Microsoft Windows 98 SE"},
        {"Millennium", Win9x(90, " A"), "Microsoft Windows Millennium Edition"},
        {"other 9x", Win9x(20, " A"), ""},
        {"unknown platform", unknownPlatform, ""},
        {"XP Professional SP2", xpSp2, "Microsoft Windows XP\nProfessional\nService Pack 2\n(Build 2600)"},
        {"XP from the basic record", xpBasic, "Microsoft Windows XP\nService Pack 2\n(Build 2600)"},
        {"XP Home", Nt(5, 1, 1, 0x0200), "Microsoft Windows XP\nHome Edition\nService Pack 1\n(Build 1000)"},
        {"6.1 workstation", Nt(6, 1, 1, 0, ""), "Microsoft Windows NT\nProfessional\n\n(Build 1000)"},
        {"6.1 personal", Nt(6, 1, 1, 0x0200, ""), "Microsoft Windows NT\nHome Edition\n\n(Build 1000)"},
        {"NT 4 workstation SP6a", nt4Sp6a, "Microsoft Windows NT\nWorkstation 4.0\nService Pack 6a\n(Build 1000)"},
        {"NT 4 SP6 without the hotfix", Nt(4, 0, 1, 0, "Service Pack 6"),
         "Microsoft Windows NT\nWorkstation 4.0\nService Pack 6\n(Build 1000)"},
        {"2003 Datacenter", Nt(5, 2, 3, 0x0082), "Microsoft Windows Server 2003\nDatacenter Edition\nService Pack 1\n(Build 1000)"},
        {"2003 Enterprise", Nt(5, 2, 3, 0x0002), "Microsoft Windows Server 2003\nEnterprise Edition\nService Pack 1\n(Build 1000)"},
        {"2003 Web", Nt(5, 2, 3, 0x0400), "Microsoft Windows Server 2003\nWeb Edition\nService Pack 1\n(Build 1000)"},
        {"2003 Standard (blade with more bits)", Nt(5, 2, 3, 0x0410),
         "Microsoft Windows Server 2003\nStandard Edition\nService Pack 1\n(Build 1000)"},
        {"2000 Datacenter", Nt(5, 0, 3, 0x0080), "Microsoft Windows 2000\nDatacenter Server\nService Pack 1\n(Build 1000)"},
        {"2000 Advanced", Nt(5, 0, 3, 0x0002), "Microsoft Windows 2000\nAdvanced Server\nService Pack 1\n(Build 1000)"},
        {"2000 Server", Nt(5, 0, 3, 0), "Microsoft Windows 2000\nServer\nService Pack 1\n(Build 1000)"},
        {"6.0 Enterprise server", Nt(6, 0, 3, 0x0002), "Microsoft Windows NT\nServer 6.0, Enterprise Edition\nService Pack 1\n(Build 1000)"},
        {"4.0 server", Nt(4, 0, 3, 0), "Microsoft Windows NT\nServer 4.0\nService Pack 1\n(Build 1000)"},
        {"domain controller", Nt(5, 1, 2, 0x0002), "Microsoft Windows XP\nService Pack 1\n(Build 1000)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowsVersionText(c.record).toStdString(), c.text.toStdString());
    }
}

// Gives an empty string for a file that cannot be opened as well as for an empty first line;
// trimming removes the line break.
QString ReadLine(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed() : QString();
}

TEST(OperatingSystemText, NamesTheDistributionAndTheKernelRelease)
{
    const QStringList parts = OperatingSystemText().split('\n');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(1), "Linux " + ReadLine("/proc/sys/kernel/osrelease"));

    QFile osRelease("/etc/os-release");
    // The kernel line has been checked by now, so skipping here gives up only the distribution
    // name.
    if (!osRelease.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no /etc/os-release here";
    for (const QByteArray &line : osRelease.readAll().split('\n')) {
        // The key and its equals sign are 12 characters; PRETTY_NAME="Some Linux" is compared as
        // Some Linux, without the quotes.
        if (line.startsWith("PRETTY_NAME="))
            EXPECT_EQ(parts.at(0).toUtf8(), line.mid(12).replace("\"", ""));
    }
}
} // namespace
