/*
 * Turns a print file into a document of page pictures. Ghostscript writes numbered PNG files
 * beside the print file, each is measured from its own header and added to a new document, and
 * that document is saved under the destination. The image names are the link between the steps:
 * the renderer's numbering has to agree with PageImagePath, which both the adding and the clean-up
 * rely on.
 */
#include "core/convert/picturedocument.h"

#include "core/interfaces/postscriptrenderer.h"
#include "core/interfaces/wordapplication.h"
#include "support/translation/translation.h"

#include <QFile>
#include <QFileInfo>
#include <QSizeF>
#include <QtEndian>

namespace {

// 72 points and 0.0254 metres both make one inch, so a metre is about 2834.6 points.
constexpr double kPointsPerMetre = 72.0 / 0.0254;

QString ImageBaseName(const QString &printFile)
{
    const QFileInfo info(printFile);
    // Only the last extension goes: "/tmp/a.b.ps" gives "/tmp/a.b".
    return info.path() + '/' + info.completeBaseName();
}

// The printed size of a page image in points, from its pixel size and the
// resolution Ghostscript records in it; empty when the file tells neither.
QSizeF PageImageSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return {};
    quint32 width = 0, height = 0, dotsPerMetreX = 0, dotsPerMetreY = 0;
    // Walks the PNG chunks: four bytes of length, four of type, the data, then a four-byte
    // checksum. Size and resolution must stand before the image data, so the first IDAT ends the
    // search.
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            break;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4);
        if (type == "IDAT")
            break;
        // Both chunks of interest fit in 64 bytes; the cap keeps a large length field from causing
        // a large read.
        const QByteArray data = file.read(qMin<quint32>(length, 64));
        if (type == "IHDR" && data.size() >= 8) {
            width = qFromBigEndian<quint32>(data.constData());
            height = qFromBigEndian<quint32>(data.constData() + 4);
        } else if (type == "pHYs" && data.size() >= 9 && data.at(8) == 1) {
            // Unit byte 1 means pixels per metre; any other value gives only an aspect ratio, from
            // which no printed size follows.
            dotsPerMetreX = qFromBigEndian<quint32>(data.constData());
            dotsPerMetreY = qFromBigEndian<quint32>(data.constData() + 4);
        }
        // Skips the data not yet read and the checksum, to land on the next chunk's header.
        if (!file.seek(file.pos() + (length - data.size()) + 4))
            break;
    }
    if (width == 0 || height == 0 || dotsPerMetreX == 0 || dotsPerMetreY == 0)
        return {};
    // For example, 2480 pixels at 11811 per metre give about 595 points.
    return {width * kPointsPerMetre / dotsPerMetreX, height * kPointsPerMetre / dotsPerMetreY};
}

// Removes image 1 and every image after it that Ghostscript wrote.
void RemovePageImages(const QString &printFile)
{
    // Counts up until a removal fails, so it needs no page count and also serves after a run that
    // stopped partway.
    for (int page = 1; QFile::remove(PageImagePath(printFile, page)); ++page) {
    }
}

QString AddPages(WordDocument &document, int pageCount, const QString &printFile)
{
    if (const QString error = document.SetMargins(0, 0, 0, 0); !error.isEmpty())
        return error;
    // Each picture goes in before the ones added already: the last page first.
    for (int page = pageCount; page >= 1; --page) {
        const QString image = PageImagePath(printFile, page);
        // Fewer images than expected pages end in an error rather than in a document that lacks a
        // page.
        if (!QFileInfo::exists(image))
            return Tr("The picture of page %1 is missing: %2").arg(page).arg(image);
        const QSizeF size = PageImageSize(image);
        if (const QString error = document.AddPicture(image, size.width(), size.height()); !error.isEmpty())
            return error;
    }
    return {};
}

} // namespace

QString PageImagePath(const QString &printFile, int page)
{
    return ImageBaseName(printFile) + QString::number(page) + QLatin1String(".png");
}

QString AssemblePictureDocument(WordApplication &application, PostScriptRenderer &renderer, int pageCount,
                                const QString &program, const QString &printFile, const GhostscriptOutput &output,
                                const QString &destination, int saveFormat)
{
    // The name passed on has no number. The files written must carry the plain page number before
    // ".png", as in "job1.png", or AddPages will not find them.
    const QString imageBase = ImageBaseName(printFile) + QLatin1String(".png");
    if (const QString error = renderer.RunGhostscript(program, printFile, imageBase, output,
                                                      GhostscriptInput::PrintFile, {});
        !error.isEmpty()) {
        RemovePageImages(printFile);
        return error;
    }
    WordResult<std::unique_ptr<WordDocument>> created = application.Add();
    QString error = created.error;
    if (error.isEmpty()) {
        // Saving is skipped when a page could not be added, but a document that was created is
        // closed in either case.
        error = AddPages(*created.value, pageCount, printFile);
        if (error.isEmpty())
            error = created.value->SaveCopyAs(destination, saveFormat);
        created.value->Close();
    }
    RemovePageImages(printFile);
    return error;
}
