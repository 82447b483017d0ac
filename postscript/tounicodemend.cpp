/*
 * Shortens bfchar entries in the ToUnicode maps of a PDF's Type 1 fonts and hands back the result
 * as a temporary file. A walk over the pages' font resources passes fonts to MendFont, which
 * decodes the map and leaves the text work to OneCharacterToUnicode. Comparing the map before and
 * after tells whether anything changed, and no file is created when nothing did. A null result
 * tells the caller to go on with the original PDF.
 */
#include "postscript/tounicodemend.h"

#include "postscript/jobfile.h"
#include "postscript/qpdfdocument.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <cstdlib>

namespace {
// Eight hex digits are two UTF-16 units: D83DDE00 is one character beyond FFFF, while 20152015 is
// two separate characters.
bool IsSurrogatePair(const QByteArray &hex)
{
    if (hex.size() != 8)
        return false;
    const uint high = hex.left(4).toUInt(nullptr, 16);
    const uint low = hex.mid(4).toUInt(nullptr, 16);
    return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
}

// Mends the font's map in place; true when it changed.
bool MendFont(qpdf_data pdf, qpdf_oh font)
{
    const qpdf_oh map = qpdf_oh_get_key(pdf, font, "/ToUnicode");
    if (!qpdf_oh_is_stream(pdf, map) || !qpdf_oh_is_name_and_equals(pdf, qpdf_oh_get_key(pdf, font, "/Subtype"), "/Type1"))
        return false;
    unsigned char *bytes = nullptr;
    size_t length = 0;
    QPDF_BOOL filtered = QPDF_FALSE;
    // Unless qpdf could undo the stream's filters, the bytes are still encoded and the patterns
    // could not read them, so the font is left alone.
    if ((qpdf_oh_get_stream_data(pdf, map, qpdf_dl_generalized, &filtered, &bytes, &length) & QPDF_ERRORS) ||
        !filtered) {
        std::free(bytes);
        return false;
    }
    const QByteArray text(reinterpret_cast<const char *>(bytes), qsizetype(length));
    std::free(bytes);
    const QByteArray mended = OneCharacterToUnicode(text);
    if (mended == text)
        return false;
    // The new bytes are plain, so null filter and decode parameters replace those that described
    // the old encoding.
    qpdf_oh_replace_stream_data(pdf, map, reinterpret_cast<const unsigned char *>(mended.constData()),
                                size_t(mended.size()), qpdf_oh_new_null(pdf), qpdf_oh_new_null(pdf));
    return true;
}
} // namespace

QByteArray OneCharacterToUnicode(const QByteArray &toUnicode)
{
    static const QRegularExpression block(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression entry(QStringLiteral("(<[0-9A-Fa-f]+>\\s*<)([0-9A-Fa-f]+)>"));
    // Latin-1 turns each byte into one character and back, so whatever lies outside the shortened
    // entries survives unchanged.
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
            // For the destination 20152015, the text before it is copied, then 2015, and bodyDone
            // skips the rest. No entry is added or removed, so the count written before
            // beginbfchar stays right.
            mended += body.mid(bodyDone, pair.capturedStart(2) - bodyDone) + destination.left(4);
            bodyDone = pair.capturedEnd(2);
        }
        mended += body.mid(bodyDone);
        done = chars.capturedEnd(1);
    }
    mended += text.mid(done);
    return mended.toLatin1();
}

std::unique_ptr<QTemporaryFile> MendedToUnicodePdf(const QString &pdf)
{
    const QpdfDocument document = OpenPdf(pdf);
    qpdf_data q = document.get();
    // An encrypted file is left as it is rather than written again under its keys.
    if (!q || qpdf_is_encrypted(q))
        return nullptr;
    QSet<int> seen;
    bool changed = false;
    const int pages = qpdf_get_num_pages(q);
    for (int index = 0; index < pages; ++index) {
        const qpdf_oh resources = qpdf_oh_get_key(q, qpdf_get_page_n(q, size_t(index)), "/Resources");
        const qpdf_oh fonts = qpdf_oh_get_key(q, resources, "/Font");
        if (!qpdf_oh_is_dictionary(q, fonts))
            continue;
        qpdf_oh_begin_dict_key_iter(q, fonts);
        QList<qpdf_oh> found;
        while (qpdf_oh_dict_more_keys(q))
            found << qpdf_oh_get_key(q, fonts, qpdf_oh_dict_next_key(q));
        for (const qpdf_oh font : found) {
            const int id = qpdf_oh_get_object_id(q, font);
            // Pages can share a font, so an indirect one is handled once by its object id. Direct
            // objects all have id 0, which tells nothing apart, so they are looked at each time.
            if (id != 0 && seen.contains(id))
                continue;
            seen.insert(id);
            // MendFont stands first because || would skip the call once changed is true.
            changed = MendFont(q, font) || changed;
        }
    }
    std::unique_ptr<QTemporaryFile> mended;
    // SaveJobFile makes an empty file here, which qpdf then fills by name. If that fails, the
    // early return destroys the file object and the file with it.
    if (!changed || !SaveJobFile(QStringLiteral("mended-XXXXXX.pdf"), {}, mended).isEmpty())
        return nullptr;
    if ((qpdf_init_write(q, QFile::encodeName(mended->fileName()).constData()) & QPDF_ERRORS) ||
        (qpdf_write(q) & QPDF_ERRORS))
        return nullptr;
    return mended;
}
