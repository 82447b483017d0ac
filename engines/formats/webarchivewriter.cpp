/*
 * Packs an HTML page and its neighbours in the folder into one MIME message. The page is the first
 * part, each further file follows as a base64 part, and locations built from the bare file names
 * let the page find its pictures. The archive is complete in memory before the destination is
 * opened, so an unreadable picture leaves an existing destination as it was.
 */
#include "engines/formats/webarchivewriter.h"

#include "support/translation/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QUrl>

namespace {

constexpr int kBase64LineLength = 76;

QByteArray Base64Lines(const QByteArray &data)
{
    // 60 bytes encode to 80 characters, so two lines of 76 and 4; with their line ends that is 84,
    // just what is reserved. Empty data gives no line.
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / kBase64LineLength * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += kBase64LineLength)
        lines += encoded.mid(at, kBase64LineLength) + "\r\n";
    return lines;
}

// Parts are located by file URL; the page's relative references resolve
// against the page's own location.
QByteArray Part(const QByteArray &contentType, const QString &name, const QByteArray &data)
{
    return "Content-Type: " + contentType + "\r\n"
        + "Content-Transfer-Encoding: base64\r\n"
        + "Content-Location: " + QUrl::fromLocalFile("/" + name).toEncoded() + "\r\n\r\n"
        + Base64Lines(data);
}

} // namespace

QString WriteWebArchive(const QString &htmlPage, const QString &destination)
{
    QFile page(htmlPage);
    if (!page.open(QIODevice::ReadOnly))
        return Tr("Can't read %1: %2").arg(htmlPage, page.errorString());
    // Base64 has neither "-" nor "_", so no encoded line can be mistaken for this boundary.
    const QByteArray boundary =
        "----=_NextPart_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);

    QByteArray archive = "MIME-Version: 1.0\r\n"
                         "Content-Type: multipart/related; boundary=\""
        + boundary + "\"; type=\"text/html\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n";
    const QFileInfo pageInfo(htmlPage);
    // The page has to come first: readers of multipart/related take the first part as the root.
    // Its bytes are not converted, so it must already be UTF-8.
    archive += "--" + boundary + "\r\n" + Part("text/html; charset=\"utf-8\"", pageInfo.fileName(), page.readAll());

    const QMimeDatabase types;
    // A page named after a destination beginning with "." has pictures named alike.
    const QFileInfoList files = pageInfo.dir().entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    // Every other file of the folder goes in, whether or not the page refers to it, so the page
    // needs a folder of its own.
    for (const QFileInfo &file : files) {
        if (file == pageInfo)
            continue;
        QFile resource(file.filePath());
        if (!resource.open(QIODevice::ReadOnly))
            return Tr("Can't read %1: %2").arg(file.filePath(), resource.errorString());
        archive += "\r\n--" + boundary + "\r\n"
            + Part(types.mimeTypeForFile(file).name().toLatin1(), file.fileName(), resource.readAll());
    }
    archive += "\r\n--" + boundary + "--\r\n";

    QSaveFile target(destination);
    if (!target.open(QIODevice::WriteOnly) || target.write(archive) != archive.size() || !target.commit())
        return Tr("Can't write %1: %2").arg(destination, target.errorString());
    return {};
}
