/*
 * Fills a PostScript template with a watermark's text, font and colour and saves it as a temporary
 * program. StampWatermark gets the bytes from FillWatermarkTemplate and creates a file only when
 * there are some. The template is read as Latin-1 and the filled program is written as Latin-1, so
 * the string helper replaces characters outside it beforehand.
 */
#include "postscript/watermark.h"

#include "support/programtempfolder.h"
#include "support/textlib.h"
#include "support/translation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {
// A PostScript string body: the text in the template's ISO Latin-1 encoding,
// with the characters that would end or escape the string written as escapes.
QString PostScriptStringBody(const QString &text)
{
    // A code of 233 becomes \351. The octal form has a fixed three digits, so that a digit
    // following in the text is not read as part of the escape. A character beyond FFFF is two
    // QChars and gives two question marks.
    QString body;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (c == '\\' || c == '(' || c == ')')
            body += '\\' + QString(c);
        else if (code > 0xFF)
            body += '?';
        else if (code < 0x20 || code > 0x7E)
            body += QStringLiteral("\\%1").arg(int(code), 3, 8, QChar('0'));
        else
            body += c;
    }
    return body;
}

// A PostScript name literal cannot hold blanks or delimiters.
QString PostScriptNameBody(QString name)
{
    // "DejaVu Sans" becomes DejaVuSans; a blank left in would end the name early.
    static const QRegularExpression notInName(QStringLiteral("[\\s()<>\\[\\]{}/%]"));
    return name.remove(notInName);
}
} // namespace

QString ColorToRgbFractions(int color)
{
    // 33023 is 0x0080FF: red 255, green 128 and blue 0 give "1.00 0.50 0.00".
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
    filled.replace(QStringLiteral("[STAMPSTRING]"), PostScriptStringBody(stamp.text));
    filled.replace(QStringLiteral("[FONTNAME]"), PostScriptNameBody(stamp.fontName));
    filled.replace(QStringLiteral("[FONTSIZE]"), stamp.fontSize);
    filled.replace(QStringLiteral("[FONTCOLOR]"), ColorToRgbFractions(stamp.fontColor));
    filled.replace(QStringLiteral("[STAMPOUTLINEFONTTHICKNESS]"), QStringLiteral("0"));
    filled.replace(QStringLiteral("[USEOUTLINEFONT]"), QStringLiteral("true charpath stroke"));
    return filled.toLatin1();
}

QString StampWatermark(const WatermarkStamp &stamp, std::unique_ptr<QTemporaryFile> &stampFile)
{
    // Drops a stamp from an earlier call, so that each return before the last leaves the pointer
    // empty.
    stampFile.reset();
    const QByteArray program = FillWatermarkTemplate(stamp);
    if (program.isEmpty())
        return QString();
    // QTemporaryFile creates the file readable by its owner only and removes it on destruction.
    auto file = std::make_unique<QTemporaryFile>(TempFolder() + QStringLiteral("stamp-XXXXXX.ps"));
    if (!file->open())
        return Tr("can not save %1").arg(file->fileTemplate());
    // write may only fill a buffer; flush brings a write failure to light while it can still be
    // reported.
    if (file->write(program) != program.size() || !file->flush())
        return Tr("can not save %1").arg(file->fileName());
    // Closing leaves the file on disk under its name; it lasts as long as the object that
    // stampFile takes over.
    file->close();
    stampFile = std::move(file);
    return QString();
}
