#include "engines/formats/textfilewriter.h"

#include <gtest/gtest.h>

TEST(TextFileWriter, EncodesLikeTheOfficeTextFilter)
{
    const QStringList lines{"caf\u00e9 \u20ac", "end"};
    struct Row
    {
        const char *options;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"UTF8,LF,,,false", "caf\xC3\xA9 \xE2\x82\xAC\nend\n"},
        {"UTF8,CRLF,,,true", "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC\r\nend\r\n"},
        {"IBM_850,CRLF,,,false", "caf\x82 ?\r\nend\r\n"},
        {"IBM_437,CRLF,,,false", "caf\x82 ?\r\nend\r\n"},
        {"UNICODE,CRLF,,,true", QByteArray("\xFF\xFE" "c\0a\0f\0\xE9\0 \0\xAC\x20\r\0\n\0e\0n\0d\0\r\0\n\0", 28)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.options);
        const Result<QByteArray> encoded = EncodeTextLines(lines, row.options);
        EXPECT_EQ(encoded.value.toHex(), row.bytes.toHex());
        EXPECT_EQ(encoded.error, QString());
    }
    EXPECT_EQ(EncodeTextLines(lines, "KLINGON,LF").error, "The character set KLINGON is not available");
}
