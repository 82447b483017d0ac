/*
 * Builds the "mailto:" link of an error report. The body is first put together as plain text with
 * CR LF line ends, then encoded in one pass, so that line breaks, "&" and "%" in the error lines
 * cannot break up the link.
 */
#include "app/errorreport.h"

#include "support/text/textlib.h"
#include "support/translation/translation.h"

namespace {
bool StaysAsItIs(char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
           || byte == '-' || byte == '.' || byte == '_';
}
} // namespace

QString MailtoEncode(const QString &text)
{
    QString encoded;
    // "é" is the bytes C3 A9 in UTF-8 and becomes "%C3%A9"; the cast to unsigned char keeps a
    // negative char from printing as eight digits.
    for (const char byte : text.toUtf8()) {
        if (byte == ' ')
            encoded += QStringLiteral("%20");
        else if (StaysAsItIs(byte))
            encoded += QLatin1Char(byte);
        else
            encoded += QString::asprintf("%%%02X", static_cast<unsigned char>(byte));
    }
    return encoded;
}

QString ErrorReportLink(const ErrorReportContent &content)
{
    QString body = Tr("Please fill in details of your error to send in for support.") + kCrLf + kCrLf;
    body += Tr("Product Name : %1").arg(content.productName) + kCrLf;
    // Works on a copy, as replace() changes the string in place and the content is const.
    body += Tr("OS : %1").arg(QString(content.systemText).replace('\n', ' ')) + kCrLf;
    if (!content.officeVersion.isEmpty())
        body += Tr("Office Version : %1").arg(content.officeVersion) + kCrLf;
    body += Tr("Error Logs : ") + kCrLf + content.errorLinesText;
    // The encoding works byte by byte, so the body may be encoded as a whole.
    return QStringLiteral("mailto:") + content.mailAddress + QStringLiteral("?Subject=")
           + MailtoEncode(Tr("Conversion Error, please help!")) + QStringLiteral("&Body=") + MailtoEncode(body);
}
