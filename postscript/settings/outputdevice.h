#pragma once

#include "core/state/formattable.h"

#include <optional>

// The device whose settings a destination format number uses; none for the
// word processor's own save formats.
std::optional<OutputDevice> OutputDeviceOf(int formatNumber);

// True for the raster devices that write one file per page.
bool IsPageImageDevice(OutputDevice device);
