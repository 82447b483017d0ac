#pragma once

#include <optional>

// The Ghostscript output devices, in the order of the settings pages.
enum class OutputDevice {
    PNG, TIFF, FAX, JPEG, BMP, PCX, PNM, PSD, PDF, PS, PS2, EPS, PXL, ImageWord,
};

// The device whose settings a destination format number uses; none for the
// word processor's own save formats.
std::optional<OutputDevice> OutputDeviceOf(int formatNumber);

// True for the raster devices that write one file per page.
bool IsPageImageDevice(OutputDevice device);
