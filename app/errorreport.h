#pragma once

#include <QString>

// What the "Report Conversion Errors" mail tells the product's support.
struct ErrorReportContent
{
    QString mailAddress;
    QString productName;    // the main window's caption
    QString systemText;     // OperatingSystemText(): parts separated by LF
    QString officeVersion;  // the office session's version text; empty without one
    QString errorLinesText; // ConversionLog::ErrorLinesText()
};

// Encodes the UTF-8 bytes of a text for a "mailto:" link: a blank becomes
// "%20"; letters, digits, "-", "." and "_" stay; every other byte becomes "%"
// and two upper-case hexadecimal digits.
QString MailtoEncode(const QString &text);

// The "mailto:" link that opens a new message with the report's subject and body.
QString ErrorReportLink(const ErrorReportContent &content);
