/*
 * Builds a flat OpenDocument text as one UTF-8 XML string, with the title set by the caller. The
 * body holds headings of two levels, two web links, a note, Russian and Chinese text and a noise
 * picture embedded as base64, so the document needs no other file.
 */
#include "tests/common/surveydocument.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>

namespace {
// A picture of noise, which compresses badly: 1200 by 800 pixels set 6 cm
// wide, about 500 dpi, above the 300 dpi the office scales down to.
QByteArray NoisePicture()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, so results stay comparable between runs.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 expects the top byte to be 0xFF, so only the lower 24 bits stay random.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

QByteArray Survey(const QString &title)
{
    // An empty title leaves the element out altogether instead of writing an empty one. Other text
    // goes into the XML as it stands, so it must already be valid there.
    const QString meta = title.isEmpty() ? QString() : "<dc:title>" + title + "</dc:title>";
    // The default language is German, also for the Russian and Chinese paragraph, which has no
    // language of its own. The 6 by 4 cm frame keeps the picture's 3 to 2 shape.
    return (R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" office:version="1.3"
 office:mimetype="application/vnd.oasis.opendocument.text">
<office:meta>)" + meta + R"(</office:meta>
<office:styles><style:default-style style:family="paragraph"><style:text-properties fo:language="de" fo:country="DE"/></style:default-style></office:styles>
<office:body><office:text>
<text:h text:outline-level="1">Hafenvermessung</text:h>
<text:p>Die Gezeiten stehen in den <text:a xlink:type="simple" xlink:href="https://example.org/tides">Tidentafeln</text:a>.</text:p>
<text:p>Русский текст о гавани. 港口调查报告。</text:p>
<text:p>Eine Notiz<office:annotation><dc:creator>Ada</dc:creator><text:p>Zahlen pruefen</text:p></office:annotation> hier.</text:p>
<text:h text:outline-level="2">Leuchtturm</text:h>
<text:p><draw:frame svg:width="6cm" svg:height="4cm" text:anchor-type="as-char"><draw:image><office:binary-data>)" +
            QString::fromLatin1(NoisePicture().toBase64()) + R"(</office:binary-data></draw:image></draw:frame></text:p>
<text:p>Siehe auch <text:a xlink:type="simple" xlink:href="https://example.org/lights">die Feuer</text:a>.</text:p>
</office:text></office:body></office:document>
)")
        .toUtf8();
}
