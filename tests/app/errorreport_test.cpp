/*
 * Pins down the mailto link of an error report, first the percent encoding of a single text and
 * then whole links built from an ErrorReportContent. The expected links are spelled out in full,
 * so a change in wording, order or escaping of the body fails the comparison.
 */
#include "app/errorreport.h"

#include <gtest/gtest.h>

namespace {
TEST(MailtoEncode, KeepsOnlyLettersDigitsAndThreeMarks)
{
    // Encoding goes by UTF-8 byte, not by character: "ü" is the two bytes C3 BC and comes out as
    // "%C3%BC". The space becomes "%20" and not "+", and "+" itself is escaped.
    const struct
    {
        QString text;
        QString encoded;
    } cases[] = {
        {"Conversion Error, please help!", "Conversion%20Error%2C%20please%20help%21"},
        {"AZaz09-._", "AZaz09-._"},
        {"\r\n", "%0D%0A"},
        {"~+&?=%/:@", "%7E%2B%26%3F%3D%25%2F%3A%40"},
        {QStringLiteral("Grüße"), "Gr%C3%BC%C3%9Fe"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(MailtoEncode(c.text), c.encoded);
    }
}

TEST(ErrorReportLink, HoldsSubjectAndEveryPieceOfTheBody)
{
    ErrorReportContent content;
    content.mailAddress = "help@example.org";
    content.productName = "Qarvo Document Converter COM 1.0.0";
    // The line break inside the system text must come out as a space, "%28bookworm%29%20Linux", so
    // the OS entry stays on one line of the mail. The breaks in errorLinesText are kept as
    // "%0D%0A".
    content.systemText = "Debian GNU/Linux 12 (bookworm)\nLinux 6.1.0-18-amd64";
    content.officeVersion = "16.0 (LibreOffice 7.4.7.2)";
    content.errorLinesText = "Error, one\r\nError, two\r\n";

    EXPECT_EQ(ErrorReportLink(content).toStdString(),
              "mailto:help@example.org?Subject=Conversion%20Error%2C%20please%20help%21&Body="
              "Please%20fill%20in%20details%20of%20your%20error%20to%20send%20in%20for%20support.%0D%0A%0D%0A"
              "Product%20Name%20%3A%20Qarvo%20Document%20Converter%20COM%201.0.0%0D%0A"
              "OS%20%3A%20Debian%20GNU%2FLinux%2012%20%28bookworm%29%20Linux%206.1.0-18-amd64%0D%0A"
              "Office%20Version%20%3A%2016.0%20%28LibreOffice%207.4.7.2%29%0D%0A"
              "Error%20Logs%20%3A%20%0D%0AError%2C%20one%0D%0AError%2C%20two%0D%0A");
}

// With officeVersion empty the whole office line goes, label included. The error log label stays
// even when no error lines follow it.
TEST(ErrorReportLink, LeavesOutTheOfficeLineWithoutAnOfficeSession)
{
    ErrorReportContent content;
    content.mailAddress = "help@example.org";
    content.productName = "P";
    content.systemText = "S";

    EXPECT_EQ(ErrorReportLink(content).toStdString(),
              "mailto:help@example.org?Subject=Conversion%20Error%2C%20please%20help%21&Body="
              "Please%20fill%20in%20details%20of%20your%20error%20to%20send%20in%20for%20support.%0D%0A%0D%0A"
              "Product%20Name%20%3A%20P%0D%0AOS%20%3A%20S%0D%0AError%20Logs%20%3A%20%0D%0A");
}
} // namespace
