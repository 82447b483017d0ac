#include "engines/formats/webarchivewriter.h"
#include "tests/common/scratchfolder.h"

#include <gtest/gtest.h>

namespace {

// The decoded body of the part at a location.
QByteArray PartBody(const QByteArray &archive, const QByteArray &location, const QByteArray &boundary)
{
    const qsizetype header = archive.indexOf("Content-Location: " + location + "\r\n\r\n");
    if (header < 0)
        return {};
    const qsizetype start = archive.indexOf("\r\n\r\n", header) + 4;
    return QByteArray::fromBase64(archive.mid(start, archive.indexOf("--" + boundary, start) - start));
}

} // namespace

TEST(WebArchiveWriter, PageAndPicturesBecomeLocatedParts)
{
    ScratchFolder folder;
    QByteArray page = "<html><body><p>Qarvo</p><img src=\"page_1.png\"></body></html>";
    page = page.repeated(3);
    const QByteArray picture("\x89PNG\r\n\x1a\n-picture-bytes-", 23);
    const QString html = folder.Write("export/page.htm", page);
    folder.Write("export/page_1.png", picture);
    const QString archive = folder.Path() + "page.mht";
    ASSERT_EQ(WriteWebArchive(html, archive), QString());

    const QByteArray text = folder.Read("page.mht");
    const QByteArray boundary = text.mid(text.indexOf("boundary=\"") + 10).split('"').first();
    ASSERT_FALSE(boundary.isEmpty());
    EXPECT_TRUE(text.startsWith("MIME-Version: 1.0\r\n"));
    EXPECT_TRUE(text.endsWith("--" + boundary + "--\r\n"));
    EXPECT_EQ(text.count("--" + boundary + "\r\n"), 2);
    EXPECT_TRUE(text.contains("Content-Type: text/html; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n"
                              "Content-Location: file:///page.htm\r\n"));
    EXPECT_TRUE(text.contains("Content-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
                              "Content-Location: file:///page_1.png\r\n"));
    EXPECT_EQ(PartBody(text, "file:///page.htm", boundary), page);
    EXPECT_EQ(PartBody(text, "file:///page_1.png", boundary), picture);
    // Base64 bodies come in lines of at most 76 characters.
    for (const QByteArray &line : text.split('\n')) {
        if (!line.contains(':') && !line.startsWith("--"))
            EXPECT_LE(line.size(), 77) << line.toStdString();
    }

    EXPECT_FALSE(WriteWebArchive(folder.Path() + "missing.htm", folder.Path() + "other.mht").isEmpty());
    EXPECT_FALSE(folder.Exists("other.mht"));
}

TEST(WebArchiveWriter, PicturesOfAPageNamedWithALeadingDotAreKept)
{
    ScratchFolder folder;
    const QString html = folder.Write("export/.notes.htm", "<img src=\".notes_html_1.png\">");
    folder.Write("export/.notes_html_1.png", "picture");
    ASSERT_EQ(WriteWebArchive(html, folder.Path() + ".notes.mht"), QString());
    const QByteArray text = folder.Read(".notes.mht");
    const QByteArray boundary = text.mid(text.indexOf("boundary=\"") + 10).split('"').first();
    EXPECT_EQ(PartBody(text, "file:///.notes_html_1.png", boundary), "picture");
}
