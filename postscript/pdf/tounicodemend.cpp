/*
 * Shortens the entries of a font's ToUnicode map that stand for several characters. The font's
 * stream is decoded, rewritten as text and put back into the document only when the rewriting
 * changed something. The document changes in memory alone; saving it is the caller's part.
 */
#include "postscript/pdf/tounicodemend.h"

#include "postscript/pdf/qpdfdocument.h"

#include <QRegularExpression>
#include <QString>

namespace {
bool IsSurrogatePair(const QByteArray &hex)
{
    // Eight hex digits are two UTF-16 units: D83DDE00 is one character, 20152015 is two.
    if (hex.size() != 8)
        return false;
    const uint high = hex.left(4).toUInt(nullptr, 16);
    const uint low = hex.mid(4).toUInt(nullptr, 16);
    return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
}
} // namespace

bool MendToUnicodeOf(qpdf_data pdf, qpdf_oh font)
{
    const qpdf_oh map = qpdf_oh_get_key(pdf, font, "/ToUnicode");
    if (!qpdf_oh_is_stream(pdf, map) || !qpdf_oh_is_name_and_equals(pdf, qpdf_oh_get_key(pdf, font, "/Subtype"), "/Type1"))
        return false;
    const QByteArray text = PdfStreamBytes(pdf, map);
    // Data that could not be decoded is empty, stays equal and leaves the stream alone.
    const QByteArray mended = OneCharacterToUnicode(text);
    if (mended == text)
        return false;
    // The new bytes are plain, so the old filter and its parameters must go.
    qpdf_oh_replace_stream_data(pdf, map, reinterpret_cast<const unsigned char *>(mended.constData()),
                                size_t(mended.size()), qpdf_oh_new_null(pdf), qpdf_oh_new_null(pdf));
    return true;
}

QByteArray OneCharacterToUnicode(const QByteArray &toUnicode)
{
    static const QRegularExpression block(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression entry(QStringLiteral("(<[0-9A-Fa-f]+>\\s*<)([0-9A-Fa-f]+)>"));
    // Latin-1 maps each byte to one character and back, so untouched bytes survive.
    const QString text = QString::fromLatin1(toUnicode);
    QString mended;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &chars : block.globalMatch(text)) {
        mended += text.mid(done, chars.capturedStart(1) - done);
        const QString body = chars.captured(1);
        qsizetype bodyDone = 0;
        for (const QRegularExpressionMatch &pair : entry.globalMatch(body)) {
            const QString destination = pair.captured(2);
            if (destination.size() <= 4 || IsSurrogatePair(destination.toLatin1()))
                continue;
            // Only the destination is cut: <01> <20152015> becomes <01> <2015>.
            mended += body.mid(bodyDone, pair.capturedStart(2) - bodyDone) + destination.left(4);
            bodyDone = pair.capturedEnd(2);
        }
        mended += body.mid(bodyDone);
        done = chars.capturedEnd(1);
    }
    mended += text.mid(done);
    return mended.toLatin1();
}
