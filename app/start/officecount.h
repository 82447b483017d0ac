#pragma once

#include <QtGlobal>

// What this process may use of the machine: the cores it may run on (its CPU
// affinity) and the memory still available, -1 when that cannot be read.
struct MachineCapacity
{
    int cores = 1;
    qint64 availableBytes = -1;
};

MachineCapacity ThisMachine();

// The offices that convert side by side when set.ini names no number: one a
// core, as many as the available memory holds beyond what the rest of the
// machine keeps (1 GiB, 400 MiB an office), at least 1 and at most 32.
int DefaultOfficeProcesses(const MachineCapacity &machine);

// The resident memory past which an office is ended under its file when
// set.ini names no bound: the available memory shared by the offices; 0 (no
// bound) when the memory cannot be read.
int DefaultOfficeLimitMegabytes(const MachineCapacity &machine, int offices);
