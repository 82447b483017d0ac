#include "postscript/watermark.h"

#include "core/conversionoptions.h"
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
    static const QRegularExpression notInName(QStringLiteral("[\\s()<>\\[\\]{}/%]"));
    return name.remove(notInName);
}
} // namespace

std::optional<QString> ColorToRgbFractions(const QString &colorNumber)
{
    bool ok = false;
    const int color = colorNumber.toInt(&ok);
    if (!ok)
        return std::nullopt;
    const auto fraction = [color](int shift) { return QString::number(((color >> shift) & 0xFF) / 255.0, 'f', 2); };
    return fraction(0) + ' ' + fraction(8) + ' ' + fraction(16);
}

QString WatermarkTemplate()
{
    QFile resource(QStringLiteral(":/postscript/watermark.ps"));
    if (!resource.open(QIODevice::ReadOnly))
        return QString();
    const QStringList lines = TextLines(QString::fromLatin1(resource.readAll()));
    return lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

WatermarkProgram FillWatermarkTemplate(const QString &options)
{
    WatermarkProgram program;
    const QString text = ReadOptionLine(options, QStringLiteral("watermarkstring="));
    if (text.isEmpty())
        return program;
    const QString fontName = ReadOptionLine(options, QStringLiteral("watermarkfontname="));
    const QString fontSize = ReadOptionLine(options, QStringLiteral("watermarkfontsize="));
    const QString colorNumber = ReadOptionLine(options, QStringLiteral("watermarkfontcolor="));
    QString filled = WatermarkTemplate();
    if (filled.isEmpty())
        return program;
    const std::optional<QString> color = ColorToRgbFractions(colorNumber);
    if (!color) {
        program.error = Tr("'%1' is not a valid integer value").arg(colorNumber);
        return program;
    }
    filled.replace(QStringLiteral("[STAMPSTRING]"), PostScriptStringBody(text));
    filled.replace(QStringLiteral("[FONTNAME]"), PostScriptNameBody(fontName));
    filled.replace(QStringLiteral("[FONTSIZE]"), fontSize);
    filled.replace(QStringLiteral("[FONTCOLOR]"), *color);
    filled.replace(QStringLiteral("[STAMPOUTLINEFONTTHICKNESS]"), QStringLiteral("0"));
    filled.replace(QStringLiteral("[USEOUTLINEFONT]"), QStringLiteral("true charpath stroke"));
    program.text = filled.toLatin1();
    return program;
}

QString StampWatermark(const QString &options, std::unique_ptr<QTemporaryFile> &stampFile)
{
    stampFile.reset();
    const WatermarkProgram program = FillWatermarkTemplate(options);
    if (!program.error.isEmpty() || program.text.isEmpty())
        return program.error;
    // QTemporaryFile creates the file readable by its owner only and removes it on destruction.
    auto file = std::make_unique<QTemporaryFile>(TempFolder() + QStringLiteral("stamp-XXXXXX.ps"));
    if (!file->open())
        return Tr("can not save %1").arg(file->fileTemplate());
    if (file->write(program.text) != program.text.size() || !file->flush())
        return Tr("can not save %1").arg(file->fileName());
    file->close();
    stampFile = std::move(file);
    return QString();
}
