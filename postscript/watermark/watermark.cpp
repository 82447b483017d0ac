#include "postscript/watermark/watermark.h"

#include "postscript/ghostscript/jobfile.h"
#include "support/text/textlib.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

namespace {
// The text as codes of the stamp's own encoding: a Latin-1 character is its
// own code, any other takes a code the text leaves free. Each character of
// the text is listed once with its code, for the stamp to find its glyph.
struct StampText
{
    QByteArray codes;
    QString characters;
};

StampText EncodeStampText(const QString &text)
{
    const QList<uint> unicode = text.toUcs4();
    QMap<uint, int> codeOf;
    for (const uint character : unicode) {
        if (character <= 0xFF)
            codeOf.insert(character, int(character));
    }
    // Free codes from 128 up, then those below; 0 is never one.
    QList<int> freeCodes;
    for (int slot = 0x80; slot < 0x180; ++slot) {
        const int code = slot & 0xFF;
        if (code != 0 && !codeOf.contains(uint(code)))
            freeCodes << code;
    }
    for (const uint character : unicode) {
        if (!codeOf.contains(character) && !freeCodes.isEmpty())
            codeOf.insert(character, freeCodes.takeFirst());
    }
    StampText encoded;
    QSet<uint> listed;
    for (const uint character : unicode) {
        // Past 255 different characters, a character has no code and is left out.
        const auto code = codeOf.constFind(character);
        if (code == codeOf.cend())
            continue;
        encoded.codes += char(*code);
        if (listed.contains(character))
            continue;
        listed.insert(character);
        const QString hex = QString::number(character, 16).toUpper();
        const QString name = character > 0xFFFF ? 'u' + hex : QStringLiteral("uni") + hex.rightJustified(4, '0');
        encoded.characters += QStringLiteral("[%1 %2 /%3] ").arg(*code).arg(character).arg(name);
    }
    encoded.characters.chop(1);
    return encoded;
}

// A PostScript string body of the codes, with the bytes that would end or
// escape the string, and those outside printable ASCII, written as escapes.
QString PostScriptStringBody(const QByteArray &codes)
{
    QString body;
    for (const char byte : codes) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\\' || byte == '(' || byte == ')')
            body += '\\' + QString(QChar(byte));
        else if (code < 0x20 || code > 0x7E)
            body += QStringLiteral("\\%1").arg(int(code), 3, 8, QChar('0'));
        else
            body += QChar(byte);
    }
    return body;
}

// A PostScript name literal cannot hold blanks or delimiters.
QString PostScriptNameBody(QString name)
{
    static const QRegularExpression notInName(QStringLiteral("[\\s()<>\\[\\]{}/%]"));
    return name.remove(notInName);
}
} // namespace

QString ColorToRgbFractions(int color)
{
    const auto fraction = [color](int shift) { return QString::number(((color >> shift) & 0xFF) / 255.0, 'f', 2); };
    return fraction(0) + ' ' + fraction(8) + ' ' + fraction(16);
}

QString WatermarkTemplate()
{
    QFile resource(QStringLiteral(":/postscript/watermark.ps"));
    if (!resource.open(QIODevice::ReadOnly))
        return QString();
    return CrLfLines(TextLines(QString::fromLatin1(resource.readAll())));
}

QByteArray FillWatermarkTemplate(const WatermarkStamp &stamp)
{
    if (stamp.text.isEmpty())
        return {};
    QString filled = WatermarkTemplate();
    if (filled.isEmpty())
        return {};
    const StampText text = EncodeStampText(stamp.text);
    // The list first: the text may hold any placeholder, the list none.
    filled.replace(QStringLiteral("[STAMPCHARACTERS]"), text.characters);
    filled.replace(QStringLiteral("[STAMPSTRING]"), PostScriptStringBody(text.codes));
    filled.replace(QStringLiteral("[FONTNAME]"), PostScriptNameBody(stamp.fontName));
    filled.replace(QStringLiteral("[FONTSIZE]"), stamp.fontSize);
    filled.replace(QStringLiteral("[FONTCOLOR]"), ColorToRgbFractions(stamp.fontColor));
    filled.replace(QStringLiteral("[STAMPOUTLINEFONTTHICKNESS]"), QStringLiteral("0"));
    return filled.toLatin1();
}

QString StampWatermark(const WatermarkStamp &stamp, std::unique_ptr<QTemporaryFile> &stampFile)
{
    stampFile.reset();
    const QByteArray program = FillWatermarkTemplate(stamp);
    if (program.isEmpty())
        return QString();
    return SaveJobFile(QStringLiteral("stamp-XXXXXX.ps"), program, stampFile);
}
