#include "core/state/formatgroups.h"
#include "core/state/formattable.h"

#include <QString>
#include <gtest/gtest.h>

// What the format list shows is what the routes make of the number.
TEST(FormatTable, EachCaptionNamesTheExtensionItsFormatWrites)
{
    for (const FormatEntry &entry : FormatTable()) {
        SCOPED_TRACE(entry.caption);
        EXPECT_TRUE(QString::fromLatin1(entry.caption).endsWith("(*" + QString::fromLatin1(entry.extension) + ")"));
    }
}

TEST(FormatTable, ANumberWithTwoCaptionsIsMadeOneWay)
{
    for (const FormatEntry &entry : FormatTable()) {
        SCOPED_TRACE(entry.caption);
        const FormatEntry *first = FormatEntryOf(entry.number);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->route, entry.route);
        EXPECT_EQ(first->device, entry.device);
        EXPECT_EQ(first->saveFormat, entry.saveFormat);
    }
}

// The print route takes a format with a Ghostscript settings page; the
// office's own save formats have none and save as their number.
TEST(FormatTable, ThePrintedFormatsHaveTheirSettingsPageAndTheSavedOnesTheirSaveFormat)
{
    for (const FormatEntry &entry : FormatTable()) {
        SCOPED_TRACE(entry.caption);
        EXPECT_EQ(entry.device.has_value(), IsPrintFormat(entry.number));
        EXPECT_EQ(entry.device == OutputDevice::ImageWord, IsPictureDocumentFormat(entry.number));
        EXPECT_EQ(entry.saveFormat.has_value(), IsPictureDocumentFormat(entry.number) || IsTrackChangesFormat(entry.number));
        if (entry.route == FormatRoute::Office)
            EXPECT_EQ(OfficeSaveFormat(entry.number), entry.number);
    }
    // Picture documents are the office's .doc and .docx; a tracked document is a .doc.
    EXPECT_EQ(OfficeSaveFormat(-13), 0);
    EXPECT_EQ(OfficeSaveFormat(-14), 12);
    EXPECT_EQ(OfficeSaveFormat(-2), 0);
    // A file converter's number is the office's own.
    EXPECT_EQ(FormatEntryOf(120), nullptr);
    EXPECT_EQ(OfficeSaveFormat(120), 120);
    EXPECT_FALSE(IsPrintFormat(120));
}

// Each Ghostscript settings page is reached from the format list.
TEST(FormatTable, EveryGhostscriptDeviceHasItsFormat)
{
    for (int device = 0; device <= int(OutputDevice::ImageWord); ++device) {
        SCOPED_TRACE(device);
        int formats = 0;
        for (const FormatEntry &entry : FormatTable())
            formats += entry.device == OutputDevice(device) ? 1 : 0;
        EXPECT_GE(formats, 1);
    }
}
