#include "postscript/settings/outputdevice.h"
#include "postscript/settings/outputformatsettings.h"

#include <gtest/gtest.h>

// A page-image format writes one file per page: their names end in the
// extension the format list shows for it.
TEST(OutputDevice, PageFilesOfAFormatEndInTheExtensionItsCaptionNames)
{
    const OutputFormatSettings settings;
    int pageImageFormats = 0;
    for (const FormatEntry &entry : FormatTable()) {
        const std::optional<OutputDevice> device = OutputDeviceOf(entry.number);
        EXPECT_EQ(device, entry.device);
        if (!device || !IsPageImageDevice(*device) || *device == OutputDevice::ImageWord)
            continue;
        SCOPED_TRACE(entry.caption);
        ++pageImageFormats;
        EXPECT_TRUE(settings.GhostscriptOutputOf(entry.number).pageFilePattern.endsWith(entry.extension));
    }
    EXPECT_EQ(pageImageFormats, 8);
}
