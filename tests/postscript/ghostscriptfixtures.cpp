/*
 * Supplies the PostScript programs that the Ghostscript tests convert, and measures rendered
 * pages. ReadPpm turns a binary pixmap into a width, height and pixel bytes, and CountRedPixels
 * then sorts its red pixels by their distance from the rising diagonal, where a watermark is
 * expected.
 */
#include "tests/postscript/ghostscriptfixtures.h"

#include "support/processes/processrunner.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

QByteArray ThreePagePostScript()
{
    QByteArray program = "%!PS-Adobe-3.0\n%%Pages: 3\n<< /PageSize [595 842] >> setpagedevice\n";
    for (const char *name : {"one", "two", "three"}) {
        program += "/Helvetica findfont 24 scalefont setfont\n";
        program += QByteArray("72 720 moveto (Page ") + name + ") show\nshowpage\n";
    }
    return program;
}

// The opening parenthesis is never closed, so the string swallows the rest of the program and
// Ghostscript meets the end of the file inside it.
QByteArray BrokenPostScript()
{
    return "%!PS\n/Helvetica findfont 24 scalefont setfont\n72 720 moveto (unclosed show\n}\nshowpage\n";
}

PpmImage ReadPpm(const QString &path)
{
    PpmImage image;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return image;
    const QByteArray bytes = file.readAll();
    // Header: "P6", width, height and maximum value separated by white space or
    // "#" comment lines, then one white space before the pixels.
    static const QRegularExpression header(
        QStringLiteral("^P6(?:\\s|#[^\\n]*\\n)+(\\d+)(?:\\s|#[^\\n]*\\n)+(\\d+)(?:\\s|#[^\\n]*\\n)+255\\s"));
    // Latin-1 maps each byte to one character, so the length of the match is also the byte offset
    // of the first pixel.
    const QRegularExpressionMatch match = header.match(QString::fromLatin1(bytes.left(256)));
    if (!match.hasMatch())
        return image;
    image.width = match.captured(1).toInt();
    image.height = match.captured(2).toInt();
    image.rgb = bytes.mid(match.capturedLength());
    // Three bytes per pixel: 298 by 421 needs exactly 376374. CountRedPixels relies on this, as it
    // indexes the bytes without checking.
    if (image.rgb.size() != qsizetype(image.width) * image.height * 3)
        image = PpmImage();
    return image;
}

RedPixels CountRedPixels(const PpmImage &image, double bandFraction)
{
    RedPixels count;
    const double w = image.width;
    const double h = image.height;
    const double diagonal = std::hypot(w, h);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto *pixel = reinterpret_cast<const unsigned char *>(image.rgb.constData()) + (qsizetype(y) * image.width + x) * 3;
            // Pure red (255, 0, 0) counts, while a pale edge such as (255, 128, 128) does not.
            if (pixel[0] < 200 || pixel[1] > 60 || pixel[2] > 60)
                continue;
            // Rows run from the top; the diagonal runs from the lower left (0, h) to the upper right (w, 0).
            const double distance = std::abs(h * x + w * y - w * h) / diagonal;
            (distance <= bandFraction * diagonal ? count.onDiagonal : count.elsewhere)++;
        }
    }
    return count;
}
