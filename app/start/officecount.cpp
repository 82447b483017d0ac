#include "app/start/officecount.h"

#include <QFile>
#include <QThread>
#include <algorithm>

namespace {
constexpr qint64 kMebibyte = 1024 * 1024;
constexpr qint64 kKeptFreeBytes = 1024 * kMebibyte;
constexpr qint64 kBytesPerOffice = 400 * kMebibyte;
constexpr int kMostOffices = 32;

// The kernel's estimate of the memory that can be had without swapping.
qint64 AvailableMemoryBytes()
{
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = meminfo.readLine(); !line.isEmpty(); line = meminfo.readLine()) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        const qint64 kibibytes = line.mid(13).simplified().split(' ').value(0).toLongLong(&ok);
        return ok ? kibibytes * 1024 : -1;
    }
    return -1;
}
} // namespace

MachineCapacity ThisMachine()
{
    // Qt counts the cores of the process's affinity mask, so a run under
    // taskset or in a CPU-limited container counts what it really has.
    return {QThread::idealThreadCount(), AvailableMemoryBytes()};
}

int DefaultOfficeLimitMegabytes(const MachineCapacity &machine, int offices)
{
    if (machine.availableBytes <= 0)
        return 0;
    return int(std::max<qint64>(1, machine.availableBytes / std::max(offices, 1) / kMebibyte));
}

int DefaultOfficeProcesses(const MachineCapacity &machine)
{
    int offices = machine.cores;
    if (machine.availableBytes >= 0)
        offices = int(std::min<qint64>(offices, (machine.availableBytes - kKeptFreeBytes) / kBytesPerOffice));
    return std::clamp(offices, 1, kMostOffices);
}
