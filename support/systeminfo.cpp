/*
 * Words a Windows version record, or the running system, as short lines of text.
 * WindowsVersionText picks the wording by platform: Windows 9x gets one name, while NT is put
 * together from product name, edition, service pack and build number. The helpers read nothing but
 * the record passed in, so a record from any machine can be described. OperatingSystemText is
 * independent of them and asks Qt and the kernel.
 */
#include "support/systeminfo.h"

#include <QSysInfo>
#include <sys/utsname.h>

namespace {
constexpr uint32_t kPlatformWin32s = 0;
constexpr uint32_t kPlatformWindows9x = 1;
constexpr uint32_t kPlatformWindowsNt = 2;

constexpr uint8_t kWorkstation = 1;
constexpr uint8_t kServer = 3;

constexpr uint16_t kSuiteEnterprise = 0x0002;
constexpr uint16_t kSuiteDatacenter = 0x0080;
constexpr uint16_t kSuitePersonal = 0x0200;
constexpr uint16_t kSuiteBlade = 0x0400;

bool Is(const WindowsVersionRecord &record, uint32_t major, uint32_t minor)
{
    return record.majorVersion == major && record.minorVersion == minor;
}

QChar ServicePackLetter(const WindowsVersionRecord &record)
{
    // The letter is the second character: " B" gives B. A shorter text gives a null character,
    // which matches none of the letters compared with it.
    return record.servicePack.size() > 1 ? record.servicePack.at(1) : QChar();
}

QString Windows9xText(const WindowsVersionRecord &record)
{
    if (Is(record, 4, 0)) {
        const QChar letter = ServicePackLetter(record);
        // With version 4.0, " B" and " C" both add OSR2; any other letter leaves the bare name.
        return QStringLiteral("Microsoft Windows 95") + (letter == 'B' || letter == 'C' ? " OSR2" : "");
    }
    if (Is(record, 4, 10))
        return QStringLiteral("Microsoft Windows 98") + (ServicePackLetter(record) == 'A' ? " SE" : "");
    if (Is(record, 4, 90))
        return QStringLiteral("Microsoft Windows Millennium Edition");
    return QString();
}

QString NtProductName(const WindowsVersionRecord &record)
{
    if (Is(record, 5, 2))
        return QStringLiteral("Microsoft Windows Server 2003");
    if (Is(record, 5, 1))
        return QStringLiteral("Microsoft Windows XP");
    if (Is(record, 5, 0))
        return QStringLiteral("Microsoft Windows 2000");
    // The name for every version not matched above, 4.0 among them.
    return QStringLiteral("Microsoft Windows NT");
}

QString ServerEdition(const WindowsVersionRecord &record)
{
    const uint16_t suite = record.suiteMask;
    if (Is(record, 5, 2)) {
        // Datacenter goes first, so a mask holding both bits, 0x0082, is not taken for Enterprise.
        if (suite & kSuiteDatacenter)
            return QStringLiteral("\nDatacenter Edition");
        if (suite & kSuiteEnterprise)
            return QStringLiteral("\nEnterprise Edition");
        if (suite == kSuiteBlade)
            return QStringLiteral("\nWeb Edition");
        return QStringLiteral("\nStandard Edition");
    }
    if (Is(record, 5, 0)) {
        if (suite & kSuiteDatacenter)
            return QStringLiteral("\nDatacenter Server");
        if (suite & kSuiteEnterprise)
            return QStringLiteral("\nAdvanced Server");
        return QStringLiteral("\nServer");
    }
    // Versions other than 5.0 and 5.2 show their number: 4.0 with the Enterprise bit gives "Server
    // 4.0, Enterprise Edition".
    return QStringLiteral("\nServer %1.%2%3")
        .arg(record.majorVersion)
        .arg(record.minorVersion)
        .arg(suite & kSuiteEnterprise ? ", Enterprise Edition" : "");
}

QString NtEdition(const WindowsVersionRecord &record)
{
    // Without the extended record the product type and suite mask are not filled in, so no edition
    // may be drawn from them.
    if (!record.extended)
        return QString();
    if (record.productType == kWorkstation) {
        // Version 4 is settled before the Personal bit is looked at, which only tells Home from
        // Professional.
        if (record.majorVersion == 4)
            return QStringLiteral("\nWorkstation 4.0");
        return record.suiteMask & kSuitePersonal ? QStringLiteral("\nHome Edition") : QStringLiteral("\nProfessional");
    }
    if (record.productType == kServer)
        return ServerEdition(record);
    return QString();
}

QString NtServicePack(const WindowsVersionRecord &record)
{
    // All three conditions must hold for 6a; the record's own text says only "Service Pack 6" in
    // either case.
    if (record.majorVersion == 4 && record.servicePack.compare("Service Pack 6", Qt::CaseInsensitive) == 0
        && record.hasHotfixQ246009)
        return QStringLiteral("\nService Pack 6a");
    return '\n' + record.servicePack;
}
} // namespace

QString WindowsVersionText(const WindowsVersionRecord &record)
{
    switch (record.platformId) {
    case kPlatformWin32s:
        return QStringLiteral("Microsoft Win32s");
    case kPlatformWindows9x:
        return Windows9xText(record);
    case kPlatformWindowsNt:
        // Each part after the name brings its own leading LF, so an empty edition leaves no blank
        // line. Version 5.1, a workstation with "Service Pack 2" and build 2600, gives Microsoft
        // Windows XP, Professional, Service Pack 2 and (Build 2600) on four lines. The mask keeps
        // the low 16 bits of the build: 0x00010A28 also shows 2600.
        return NtProductName(record) + NtEdition(record) + NtServicePack(record)
               + QStringLiteral("\n(Build %1)").arg(record.buildNumber & 0xFFFF);
    default:
        return QString();
    }
}

QString OperatingSystemText()
{
    // Qt reads PRETTY_NAME from os-release.
    QString text = QSysInfo::prettyProductName();
    utsname kernel {};
    // When uname fails, the text is the distribution's name alone.
    if (uname(&kernel) == 0)
        text += '\n' + QString::fromUtf8(kernel.sysname) + ' ' + QString::fromUtf8(kernel.release);
    return text;
}
