/*
 * Maps negative format numbers to output devices and tells the page image devices from the
 * document ones.
 */
#include "postscript/outputdevice.h"

std::optional<OutputDevice> OutputDeviceOf(int formatNumber)
{
    switch (formatNumber) {
    case -1: return OutputDevice::PDF;
    case -5: return OutputDevice::PS;
    case -6: return OutputDevice::PNG;
    case -7: return OutputDevice::JPEG;
    case -8: return OutputDevice::BMP;
    case -9: return OutputDevice::PNM;
    case -10: return OutputDevice::TIFF;
    case -11: return OutputDevice::PCX;
    case -12: return OutputDevice::PSD;
    // Two format numbers share this device, and so its settings.
    case -13:
    case -14: return OutputDevice::ImageWord;
    case -15: return OutputDevice::PS2;
    case -16: return OutputDevice::EPS;
    case -17: return OutputDevice::FAX;
    case -18: return OutputDevice::PXL;
    // Zero, positive numbers and unlisted negatives such as -2 have no device.
    default: return std::nullopt;
    }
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
    // PDF, PS, PS2, EPS and PXL end here, as would a new device not listed above.
    default:
        return false;
    }
}
