// Property: a web archive carries every file whole and nothing more: parsed
// back at its boundary, it holds the page first and then each file beside
// it, each part located by the file's own name and decoding to the file's
// bytes, whatever the page and the names hold.
// Input: the page's bytes, a picture's file name and the picture's bytes.
#include "engines/formats/webarchivewriter.h"
#include "tests/fuzz/fuzzinput.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace {
struct Part
{
    QString name;
    QByteArray content;
};

// The parts of a multipart/related archive; a part that cannot be read
// breaks the property.
QList<Part> ReadArchive(const QByteArray &archive)
{
    const QRegularExpressionMatch boundary =
        QRegularExpression(QStringLiteral("boundary=\"([^\"]+)\"")).match(QString::fromLatin1(archive));
    FUZZ_REQUIRE(boundary.hasMatch(), QString::fromLatin1(archive.left(200)));
    const QByteArray delimiter = "\r\n--" + boundary.captured(1).toLatin1();
    QList<Part> parts;
    qsizetype at = archive.indexOf(delimiter.mid(2));
    while (at >= 0) {
        at += delimiter.size() - 2;
        if (archive.mid(at, 2) == "--")
            break;
        const qsizetype headerEnd = archive.indexOf("\r\n\r\n", at);
        const qsizetype next = archive.indexOf(delimiter, at);
        FUZZ_REQUIRE(headerEnd >= 0 && next > headerEnd, "a part without its end");
        const QByteArray header = archive.mid(at, headerEnd - at);
        const QRegularExpressionMatch location =
            QRegularExpression(QStringLiteral("\r\nContent-Location: ([^\r\n]*)")).match(QString::fromLatin1(header));
        FUZZ_REQUIRE(location.hasMatch(), QString::fromLatin1(header));
        const QString name = QUrl::fromEncoded(location.captured(1).toLatin1()).toLocalFile().mid(1);
        parts.append({name, QByteArray::fromBase64(archive.mid(headerEnd + 4, next - headerEnd - 4))});
        at = next + 2;
    }
    return parts;
}

// A name that a file can have: one path level, not empty, no NUL, at most
// 255 bytes.
QString UsableName(QString name)
{
    name.replace(u'/', u'_').remove(QChar(0));
    return name.isEmpty() || name == "." || name == ".." || name == "page.htm" ? QStringLiteral("picture.png")
                                                                               : name.left(60);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFields fields(data, size);
    QDir folder(FuzzScratchFolder() + "/page");
    folder.removeRecursively();
    folder.mkpath(QStringLiteral("."));
    const QList<Part> files{{QStringLiteral("page.htm"), fields.Bytes(0)},
                            {UsableName(fields.Text(1)), fields.Bytes(2)}};
    for (const Part &file : files)
        WriteScratchFile("page/" + file.name, file.content);
    const QString destination = FuzzScratchFolder() + "/page.mht";
    const QString error = WriteWebArchive(folder.filePath(QStringLiteral("page.htm")), destination);
    FUZZ_REQUIRE(error.isEmpty(), error);
    QFile archive(destination);
    FUZZ_REQUIRE(archive.open(QIODevice::ReadOnly), destination);
    const QList<Part> parts = ReadArchive(archive.readAll());
    FUZZ_REQUIRE(parts.size() == files.size(), QString::number(parts.size()) + " parts");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        FUZZ_REQUIRE(parts[i].name == files[i].name, parts[i].name + " | " + files[i].name);
        FUZZ_REQUIRE(parts[i].content == files[i].content, files[i].name);
    }
    return 0;
}
