/*
 * Turns lines into the bytes of a text file as a comma-separated option string asks.
 * EncodeTextLines picks the line end and character set, Convert runs the joined text through
 * iconv, and the byte-order mark goes in front last. WriteTextFile encodes everything before it
 * opens the file, so an unknown character set leaves an existing file alone.
 */
#include "engines/formats/textfilewriter.h"

#include "support/translation/translation.h"

#include <QSaveFile>
#include <cerrno>
#include <iconv.h>

namespace {

struct Charset
{
    const char *officeName;
    const char *iconvName;
    QByteArray byteOrderMark;
};

const Charset kCharsets[] = {
    {"UTF8", "UTF-8", QByteArray("\xEF\xBB\xBF")},
    {"UNICODE", "UTF-16LE", QByteArray("\xFF\xFE")},
    {"IBM_850", "CP850", {}},
    {"IBM_437", "CP437", {}},
    {"MS_1252", "CP1252", {}},
};

// Converts with iconv, one character at a time where the code page lacks one.
Result<QByteArray> Convert(const QString &text, const char *iconvName)
{
    // The source is UTF-8 throughout, which lets the loop below find character borders from the
    // bytes alone.
    iconv_t converter = iconv_open(iconvName, "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return Result<QByteArray>::Failure(Tr("The character set %1 is not available").arg(iconvName));
    QByteArray input = text.toUtf8();
    QByteArray output(input.size() * 4 + 16, Qt::Uninitialized);
    char *in = input.data();
    size_t inLeft = input.size();
    char *out = output.data();
    size_t outLeft = output.size();
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // Skip the one UTF-8 character that has no place in the code page.
        int length = 1;
        // Continuation bytes have the form 10xxxxxx. The euro sign, E2 82 AC, is missing from
        // CP850: 82 and AC both pass the test, length becomes 3, and one "?" stands for the three
        // bytes.
        while (length < static_cast<int>(inLeft) && (static_cast<unsigned char>(in[length]) & 0xC0) == 0x80)
            ++length;
        in += length;
        inLeft -= length;
        *out++ = '?';
        --outLeft;
    }
    iconv_close(converter);
    output.truncate(out - output.data());
    return {output, {}};
}

} // namespace

Result<QByteArray> EncodeTextLines(const QStringList &lines, const QString &filterOptions)
{
    const QStringList options = filterOptions.split(',');
    const QString charsetName = options.value(0, "UTF8");
    const QString lineEnd = options.value(1) == "CRLF" ? "\r\n" : options.value(1) == "CR" ? "\r" : "\n";
    // A missing fifth option means a mark is wanted; it has no effect for the code pages, whose
    // mark is empty.
    const bool byteOrderMark = options.value(4) != "false";
    for (const Charset &charset : kCharsets) {
        if (charsetName != QLatin1String(charset.officeName))
            continue;
        QString text = lines.join(lineEnd);
        // The last line gets a line end too, while no lines at all give no text: with
        // "UTF8,CRLF,,,true" the result is then just the three bytes of the mark.
        if (!lines.isEmpty())
            text += lineEnd;
        Result<QByteArray> body = Convert(text, charset.iconvName);
        if (body.Ok() && byteOrderMark)
            body.value.prepend(charset.byteOrderMark);
        return body;
    }
    return Result<QByteArray>::Failure(Tr("The character set %1 is not available").arg(charsetName));
}

QString WriteTextFile(const QString &path, const QStringList &lines, const QString &filterOptions)
{
    const Result<QByteArray> encoded = EncodeTextLines(lines, filterOptions);
    if (!encoded.Ok())
        return encoded.error;
    const QByteArray &bytes = encoded.value;
    // The old file stays in place until commit succeeds.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Tr("Can't write %1: %2").arg(path, file.errorString());
    return {};
}
