/*
 * Tells which output device a format number leads to and which devices make page images.
 */
#include "postscript/settings/outputdevice.h"

std::optional<OutputDevice> OutputDeviceOf(int formatNumber)
{
    // An unknown number has no entry; a known one may still hold no device.
    const FormatEntry *entry = FormatEntryOf(formatNumber);
    return entry ? entry->device : std::nullopt;
}

bool IsPageImageDevice(OutputDevice device)
{
    switch (device) {
    case OutputDevice::PNG:
    case OutputDevice::TIFF:
    case OutputDevice::FAX:
    case OutputDevice::JPEG:
    case OutputDevice::BMP:
    case OutputDevice::PCX:
    case OutputDevice::PNM:
    case OutputDevice::PSD:
    case OutputDevice::ImageWord:
        return true;
    default:
        return false;
    }
}
