/*
 * Drives AssemblePictureDocument with a fake renderer that writes small PNG heads and a fake Word
 * that logs its calls. The tested path runs from the print file through Ghostscript to one image a
 * page, then into a new document that is saved and closed. The journal shows the order of the Word
 * calls, and the scratch folder shows whether the images were cleared away.
 */
#include "core/convert/picturedocument.h"
#include "core/interfaces/postscriptrenderer.h"
#include "tests/common/scratchfolder.h"
#include "tests/core/fakeword.h"

#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A PNG head as Ghostscript writes it: the pixel size, then the resolution.
QByteArray PngHead(quint32 width, quint32 height, quint32 dotsPerMetre)
{
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The 13 data bytes are width, height and five single bytes. The explicit size of 5 matters
    // because a plain string would end at the first zero. Checksums are left zero, so these heads
    // suit a reader that does not verify them.
    png += bigEndian(13) + "IHDR" + bigEndian(width) + bigEndian(height) + QByteArray("\x08\x06\0\0\0", 5)
        + bigEndian(0);
    // An extra chunk stands before the resolution, so a reader has to step over chunks by their
    // length instead of expecting pHYs at a fixed place.
    png += bigEndian(4) + "tEXt" + "abcd" + bigEndian(0);
    png += bigEndian(9) + "pHYs" + bigEndian(dotsPerMetre) + bigEndian(dotsPerMetre) + QByteArray("\x01", 1)
        + bigEndian(0);
    png += bigEndian(0) + "IDAT" + bigEndian(0);
    return png;
}

// Writes the page images Ghostscript would write, or fails.
class FakeRenderer : public PostScriptRenderer
{
public:
    // A negative count makes the run fail; zero is a run that succeeds without writing images.
    explicit FakeRenderer(int images) : m_images(images) {}
    QString LocateGhostscript() override { return "/usr/bin/gs"; }
    QString RunGhostscript(const QString &, const QString &input, const QString &output,
                           const GhostscriptOutput &settings, GhostscriptInput kind,
                           const std::function<bool()> &) override
    {
        calls << QString("%1 %2 %3").arg(input, output).arg(kind == GhostscriptInput::PrintFile);
        EXPECT_EQ(settings.pageFilePattern, "%d.png");
        if (m_images < 0)
            return "Ghostscript failed";
        // 150 dpi (5906 dots per metre): an A4 page is 1240 x 1754 pixels.
        for (int page = 1; page <= m_images; ++page)
            folder.Write(QFileInfo(PageImagePath(input, page)).fileName(), PngHead(1240, 1754, 5906));
        return {};
    }

    ScratchFolder folder;
    QStringList calls;

private:
    int m_images;
};

const GhostscriptOutput kOptions{{"-sDEVICE=pngalpha", "-r150"}, "%d.png"};

TEST(PictureDocument, AddsThePagesLastFirstSizedToThePageAndRemovesTheImages)
{
    FakeRenderer renderer(4); // one image more than the page count
    WordJournal journal;
    FakeWordApplication application(journal);
    const QString printFile = renderer.folder.Path() + "4142.pdf";
    EXPECT_EQ(AssemblePictureDocument(application, renderer, 3, "gs", printFile, kOptions, "/out/a.docx", 12), "");
    EXPECT_EQ(renderer.calls, QStringList{printFile + ' ' + renderer.folder.Path() + "4142.png 1"});
    // The size is in points: 1240 pixels / 5906 per metre * 72 / 0.0254 = 595.151, and 1754 gives
    // 841.85 the same way.
    const QString image = renderer.folder.Path() + "4142%1.png 595.151x841.85";
    EXPECT_EQ(journal.calls, QStringList({"Add", "SetMargins 0 0 0 0", "AddPicture " + image.arg(3),
                                          "AddPicture " + image.arg(2), "AddPicture " + image.arg(1),
                                          "SaveAs /out/a.docx 12", "Close"}));
    // Image 4 was not placed in the document, yet it has to be removed too.
    for (int page = 1; page <= 4; ++page)
        EXPECT_FALSE(QFileInfo::exists(PageImagePath(printFile, page))) << page;
}

TEST(PictureDocument, GhostscriptFailureStartsNoDocument)
{
    FakeRenderer renderer(-1);
    WordJournal journal;
    FakeWordApplication application(journal);
    EXPECT_EQ(AssemblePictureDocument(application, renderer, 3, "gs", renderer.folder.Path() + "p.pdf", kOptions,
                                      "/out/a.doc", 0),
              "Ghostscript failed");
    // An empty journal means Ghostscript ran before the first Word call, so there is no document
    // to close.
    EXPECT_TRUE(journal.calls.isEmpty());
}

TEST(PictureDocument, AMissingPageImageFailsAndClosesTheDocument)
{
    FakeRenderer renderer(2);
    WordJournal journal;
    FakeWordApplication application(journal);
    const QString printFile = renderer.folder.Path() + "p.pdf";
    const QString error = AssemblePictureDocument(application, renderer, 3, "gs", printFile, kOptions, "/out/a.doc", 0);
    // Pages go in last first, so the missing image 3 is met before images 1 and 2 are used.
    EXPECT_TRUE(error.contains(PageImagePath(printFile, 3))) << error.toStdString();
    EXPECT_FALSE(journal.calls.contains("SaveAs /out/a.doc 0"));
    EXPECT_EQ(journal.calls.last(), "Close");
    // The images that were made are removed on failure as well.
    EXPECT_FALSE(QFileInfo::exists(PageImagePath(printFile, 1)));
}

TEST(PictureDocument, NoPagesMakeAnEmptyDocument)
{
    FakeRenderer renderer(0);
    WordJournal journal;
    FakeWordApplication application(journal);
    EXPECT_EQ(AssemblePictureDocument(application, renderer, 0, "gs", renderer.folder.Path() + "p.pdf", kOptions,
                                      "/out/a.doc", 0),
              "");
    EXPECT_EQ(journal.calls, QStringList({"Add", "SetMargins 0 0 0 0", "SaveAs /out/a.doc 0", "Close"}));
}

} // namespace
