/*
 * Runs a real office through the document interface and judges it by the files it leaves: PDF text
 * and page counts, entries inside the saved packages, and lock files. A typical test makes a
 * source in its own folder, opens it with OpenOrFail, acts on the document and inspects the
 * output. Actions return an error text that is empty on success, while queries return a value
 * together with an error. The office must outlive failed loads, since later steps go on using it.
 */
#include "tests/engines/officefixture.h"

#include "engines/formats/zippackage.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// One source file of the table. For a made document the content is RTF text that is converted to
// the given format; otherwise these are the bytes of the file.
struct SourceKind
{
    const char *name;
    int makeFormat; // -1: the test writes the file itself
    QByteArray content;
};

} // namespace

TEST_F(OfficeTest, OpensSavesAndPrintsEachKindOfSource)
{
    const SourceKind sources[] = {
        {"plain.rtf", wdFormatRTF, "Qarvo plain"},
        {"plain.docx", wdFormatXMLDocument, "Qarvo plain"},
        {"plain.doc", wdFormatDocument, "Qarvo plain"},
        {"comment.docx", wdFormatXMLDocument, CommentedRtf()},
        {"page.html", -1, "<html><body><p>Qarvo page</p></body></html>"},
        {"notes.txt", -1, "Qarvo notes\nsecond line\n"},
    };
    for (const SourceKind &kind : sources) {
        SCOPED_TRACE(kind.name);
        // A negative format writes the content unchanged, which is how the HTML and plain text
        // sources come about without a conversion.
        const QString source = kind.makeFormat < 0 ? m_folder.Write(kind.name, kind.content)
                                                   : MakeDocument(kind.name, kind.content, kind.makeFormat);
        auto document = OpenOrFail(source);
        ASSERT_TRUE(document);
        // The new ending is added to the full name, so "plain.rtf" and "plain.docx" do not share
        // an output file.
        const QString odt = source + ".odt";
        EXPECT_EQ(document->SaveAs(odt, 100), QString());
        EXPECT_EQ(FileType(odt), "OpenDocument Text");
        const QString pdf = source + ".pdf";
        // Prints after the save under another name, so the document must stay usable once its name
        // has changed.
        EXPECT_EQ(document->PrintOut(pdf), QString());
        // This holds for the commented source too: its comment must not add a page.
        EXPECT_EQ(PdfPageCount(pdf), 1);
        EXPECT_TRUE(PdfText(pdf).contains("Qarvo")) << PdfText(pdf).toStdString();
        EXPECT_EQ(document->Close(), QString());
    }
}

// An office killed while it wrote a file leaves its lock beside the file; the
// next office, with a profile of its own, must still write there.
TEST_F(OfficeTest, ALockThatADeadOfficeLeftBesideTheTargetStopsNoSaveOrPrint)
{
    const QByteArray deadLock = ",root,host,15.12.2026 19:59,file:///tmp/qarvo-converter-dead/office-dead;";
    const QString source = MakeDocument("locked.rtf", "Qarvo locked", wdFormatRTF);
    // The document is opened before the locks are written, so they can affect only the two
    // targets.
    auto document = OpenOrFail(source);
    ASSERT_TRUE(document);
    const QString odt = m_folder.Path() + "out/locked.odt";
    // The office names a lock after its file, as ".~lock.", the file name and "#", in the same
    // folder. It has to be in place before the save starts.
    m_folder.Write("out/.~lock.locked.odt#", deadLock);
    EXPECT_EQ(document->SaveAs(odt, 100), QString());
    EXPECT_EQ(FileType(odt), "OpenDocument Text");
    const QString pdf = m_folder.Path() + "out/locked.pdf";
    m_folder.Write("out/.~lock.locked.pdf#", deadLock);
    EXPECT_EQ(document->PrintOut(pdf), QString());
    EXPECT_TRUE(PdfText(pdf).contains("Qarvo locked")) << PdfText(pdf).toStdString();
    EXPECT_EQ(document->Close(), QString());
}

TEST_F(OfficeTest, CountsAndPrintsPagesOfThePrintLayout)
{
    const QString docx = MakeDocument("three.docx", ThreePagesRtf(), wdFormatXMLDocument);
    // HTML is laid out for the screen by default, where it has no pages. The forced breaks give it
    // three as soon as it is counted in the print layout.
    const QString html = m_folder.Write("three.html", "<html><body><p>One</p>"
                                                      "<p style=\"page-break-before: always\">Two</p>"
                                                      "<p style=\"page-break-before: always\">Three</p>"
                                                      "</body></html>");
    for (const QString &source : {docx, html}) {
        SCOPED_TRACE(source.toStdString());
        auto document = OpenOrFail(source);
        ASSERT_TRUE(document);
        const auto pages = document->PageCount();
        EXPECT_EQ(pages.error, QString());
        EXPECT_EQ(pages.value, 3);
    }

    auto document = OpenOrFail(docx);
    ASSERT_TRUE(document);
    struct RangeCase
    {
        // Either end may be left open: without an end the range runs to the last page, without a
        // start it begins at the first.
        WordPageRange range;
        int pages;
        const char *firstWord;
    };
    // The document has three pages. {2, 9} reaches past the end and is cut to pages 2 and 3, so it
    // prints two pages just as {2, 3} does.
    const RangeCase cases[] = {
        {{2, 3}, 2, "Second"},
        {{3, std::nullopt}, 1, "Third"},
        {{std::nullopt, 1}, 1, "First"},
        {{2, 9}, 2, "Second"},
    };
    for (const RangeCase &item : cases) {
        SCOPED_TRACE(item.firstWord);
        const QString pdf = m_folder.Path() + "range-" + item.firstWord + ".pdf";
        EXPECT_EQ(document->PrintOut(pdf, item.range), QString());
        EXPECT_EQ(PdfPageCount(pdf), item.pages);
        EXPECT_TRUE(PdfText(pdf).trimmed().startsWith(item.firstWord)) << PdfText(pdf).toStdString();
    }
    // A range wholly behind the last page is an error, unlike one that merely ends there, and it
    // must not leave an empty file behind.
    const QString outside = m_folder.Path() + "outside.pdf";
    EXPECT_FALSE(document->PrintOut(outside, {4, 5}).isEmpty());
    EXPECT_FALSE(QFile::exists(outside));
}

TEST_F(OfficeTest, OnlyAnUntitledDocumentTakesTheTitleGivenAtItsOpening)
{
    const QString untitled = MakeDocument("untitled.docx", "Qarvo", wdFormatXMLDocument);
    // The title sits in the RTF info group and travels into the docx with the conversion.
    const QString titled = MakeDocument("titled.docx", "{\\info{\\title Kept title}}Qarvo", wdFormatXMLDocument);
    WordOpenOptions options;
    options.untitledTitle = "Given title";
    // The three rows cover a title filled in, a title already there that must survive, and no
    // title given, where the saved one stays empty.
    const struct
    {
        QString source;
        WordOpenOptions options;
        const char *expectedTitle;
    } cases[] = {
        {untitled, options, "<dc:title>Given title</dc:title>"},
        {titled, options, "<dc:title>Kept title</dc:title>"},
        {untitled, {}, "<dc:title></dc:title>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        auto document = OpenOrFail(c.source, c.options);
        ASSERT_TRUE(document);
        const QString saved = m_folder.Path() + "saved.docx";
        EXPECT_EQ(document->SaveCopyAs(saved, wdFormatXMLDocument), QString());
        // A docx keeps its title in this entry. The expected strings include both tags, so a
        // longer title or a missing element would not pass.
        const QByteArray properties = ReadZipEntry(saved, "docProps/core.xml").value;
        EXPECT_TRUE(properties.contains(c.expectedTitle)) << properties.toStdString();
    }
}

TEST_F(OfficeTest, PasswordProtectedDocumentsFailWithAClearError)
{
    const QString doc = m_folder.Path() + "locked.doc";
    const QString docx = m_folder.Path() + "locked.docx";
    const QString odt = m_folder.Path() + "locked.odt";
    // The protected files are written by a Basic macro inside the office. The binary and the
    // OpenDocument file share one argument array, in which only the filter name changes, while the
    // docx takes its password as encryption data. The placeholders are filled by number and not by
    // position: %1 is the doc, %2 the docx and %3 the odt, although %3 comes before %2 in the
    // text.
    const QString module = m_folder.Write(
        "encrypt.bas",
        QStringLiteral("Sub SaveLocked\n"
                       "    Dim doc(1) As New com.sun.star.beans.PropertyValue\n"
                       "    doc(0).Name = \"FilterName\" : doc(0).Value = \"MS Word 97\"\n"
                       "    doc(1).Name = \"Password\" : doc(1).Value = \"secret\"\n"
                       "    ThisComponent.storeToURL(ConvertToURL(\"%1\"), doc())\n"
                       "    doc(0).Value = \"writer8\"\n"
                       "    ThisComponent.storeToURL(ConvertToURL(\"%3\"), doc())\n"
                       "    Dim key(1) As New com.sun.star.beans.NamedValue\n"
                       "    key(0).Name = \"OOXPassword\" : key(0).Value = \"secret\"\n"
                       "    key(1).Name = \"CryptoType\" : key(1).Value = \"Standard\"\n"
                       "    Dim docx(1) As New com.sun.star.beans.PropertyValue\n"
                       "    docx(0).Name = \"FilterName\" : docx(0).Value = \"MS Word 2007 XML\"\n"
                       "    docx(1).Name = \"EncryptionData\" : docx(1).Value = key()\n"
                       "    ThisComponent.storeToURL(ConvertToURL(\"%2\"), docx())\n"
                       "End Sub\n")
            .arg(doc, docx, odt)
            .toUtf8());
    {
        // The plain document is there only to carry the macro and to be stored. The block lets go
        // of it before the protected files are opened.
        auto source = OpenOrFail(MakeDocument("plain.rtf", "Qarvo secret", wdFormatRTF));
        ASSERT_TRUE(source);
        ASSERT_EQ(source->ImportMacroModule(module), QString());
        ASSERT_EQ(source->RunMacro("SaveLocked"), QString());
    }
    for (const QString &path : {doc, docx, odt}) {
        SCOPED_TRACE(path.toStdString());
        // A file that was never written would fail to open as well, but for another reason.
        ASSERT_TRUE(QFile::exists(path));
        // A missing password and a wrong one must give the same message.
        for (const QString &password : {QString(), QStringLiteral("qq")}) {
            const auto opened = Office().Open(path, {true, password});
            EXPECT_FALSE(opened.value);
            EXPECT_EQ(opened.error, "the document is password protected and the password is missing or wrong");
        }
        // The right password has to work after two refused attempts on the same file.
        auto document = OpenOrFail(path, {true, "secret"});
        ASSERT_TRUE(document);
        const QString pdf = path + ".pdf";
        EXPECT_EQ(document->PrintOut(pdf), QString());
        EXPECT_TRUE(PdfText(pdf).contains("Qarvo secret"));
    }
}

TEST_F(OfficeTest, DamagedAndMissingFilesFail)
{
    QByteArray noise;
    // Gives the same bytes on each run. They start with 0, 138 and 25, stay between 0 and 250 and
    // repeat after 251 bytes. The largest product, 4095 * 7919, is about 32 million and fits an
    // int.
    for (int i = 0; i < 4096; ++i)
        noise += char((i * 7919) % 251);
    const QString sound = MakeDocument("sound.docx", "Qarvo", wdFormatXMLDocument);
    const QByteArray soundBytes = m_folder.Read("sound.docx");
    // Each file fails in its own way: the noise fits none of the three formats, the words lack the
    // RTF header, and half a docx has lost the zip directory, which stands at the end of the
    // package.
    const QString cases[] = {
        m_folder.Write("noise.docx", noise),
        m_folder.Write("noise.doc", noise),
        m_folder.Write("noise.odt", noise),
        m_folder.Write("noise.rtf", "just some words, not rich text"),
        m_folder.Write("truncated.docx", soundBytes.left(soundBytes.size() / 2)),
    };
    for (const QString &path : cases) {
        SCOPED_TRACE(path.toStdString());
        const auto opened = Office().Open(path, {});
        EXPECT_FALSE(opened.value);
        EXPECT_TRUE(opened.error.contains("damaged")) << opened.error.toStdString();
    }
    const auto missing = Office().Open(m_folder.Path() + "missing.docx", {});
    EXPECT_TRUE(missing.error.contains("does not exist"));
    // The table is a sound file that the office can load, so it must be refused for its kind and
    // not as damaged.
    const auto spreadsheet = Office().Open(m_folder.Write("table.csv", "1,2\n3,4\n"), {});
    EXPECT_TRUE(spreadsheet.error.contains("not a text document")) << spreadsheet.error.toStdString();
    // After seven refused files the same office must still be running and able to open a good
    // document.
    EXPECT_TRUE(Office().IsAlive());
    EXPECT_TRUE(OpenOrFail(sound));
}

TEST_F(OfficeTest, UnProtectRemovesDocumentProtection)
{
    // Protection as Word writes it into a document's settings.
    const QString protectedDocx = MakeDocument("protected.docx", "Qarvo", wdFormatXMLDocument);
    QByteArray settings = ReadZipEntry(protectedDocx, "word/settings.xml").value;
    // The w:zoom element serves as the place to insert at. If it were absent, nothing would be
    // replaced, and the check of the first saved copy would show it.
    settings.replace("<w:zoom ", "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\"/><w:zoom ");
    ASSERT_EQ(ReplaceZipEntry(protectedDocx, "word/settings.xml", settings), QString());

    auto document = OpenOrFail(protectedDocx);
    ASSERT_TRUE(document);
    const QString stillProtected = m_folder.Path() + "still.docx";
    EXPECT_EQ(document->SaveAs(stillProtected, wdFormatXMLDocument), QString());
    // Protection must survive a plain load and save. Only then does its absence from the second
    // copy prove that UnProtect removed it.
    EXPECT_TRUE(ReadZipEntry(stillProtected, "word/settings.xml").value.contains("w:documentProtection"));

    // The inserted protection carries no password hash, so any password has to do.
    EXPECT_EQ(document->UnProtect("any"), QString());
    const QString unprotected = m_folder.Path() + "unprotected.docx";
    EXPECT_EQ(document->SaveAs(unprotected, wdFormatXMLDocument), QString());
    EXPECT_FALSE(ReadZipEntry(unprotected, "word/settings.xml").value.contains("w:documentProtection"))
        << ReadZipEntry(unprotected, "word/settings.xml").value.toStdString();
}

TEST_F(OfficeTest, MacrosRunInTheDocumentAndReportTheirErrors)
{
    // The module starts with the attribute line that exported VBA modules have, and the import
    // must cope with it. One macro changes the document, the other raises a runtime error.
    const QString module = m_folder.Write("plugin.bas",
                                          "Attribute VB_Name = \"Plugin\"\n"
                                          "Sub BeforeConversion\n"
                                          "    ThisComponent.getText().getStart().setString(\"Macro was here \")\n"
                                          "End Sub\n"
                                          "Sub Failing\n"
                                          "    Error 5\n"
                                          "End Sub\n");
    auto document = OpenOrFail(MakeDocument("plain.rtf", "Qarvo", wdFormatRTF));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->ImportMacroModule(module), QString());
    // The macro was imported into the document but is started through the application, so that
    // route has to find it too.
    EXPECT_EQ(Office().Run("BeforeConversion"), QString());
    const QString pdf = m_folder.Path() + "macro.pdf";
    EXPECT_EQ(document->PrintOut(pdf), QString());
    // The macro inserts its text at the very start, hence directly in front of the original word.
    EXPECT_TRUE(PdfText(pdf).contains("Macro was here Qarvo")) << PdfText(pdf).toStdString();

    // Four kinds of failure must come back as a text: a runtime error with its number, a macro
    // that does not exist, a name that is no valid identifier, and a module file that is absent.
    EXPECT_TRUE(document->RunMacro("Failing").contains("Error 5"));
    EXPECT_FALSE(document->RunMacro("AfterConversion").isEmpty());
    EXPECT_FALSE(document->RunMacro("Bad name()").isEmpty());
    EXPECT_FALSE(document->ImportMacroModule(m_folder.Path() + "absent.bas").isEmpty());
}

TEST_F(OfficeTest, LinkedPicturesAreEmbeddedAndPicturesAdded)
{
    // The picture must lie beside the page before that is opened, since the page refers to it by a
    // relative name.
    m_folder.Write("pic.png", PngPicture());
    const QString html = m_folder.Write("linked.html", "<html><body><p>Qarvo <img src=\"pic.png\" width=\"16\" "
                                                       "height=\"16\"></p></body></html>");
    const QString doc = m_folder.Path() + "embedded.doc";
    {
        auto document = OpenOrFail(html);
        ASSERT_TRUE(document);
        ASSERT_EQ(document->InlineShapeCount().value, 1);
        EXPECT_EQ(document->InlineShapeType(1).value, wdInlineShapeLinkedPicture);
        // Shapes are numbered from 1. Breaking the link turns the linked picture into an embedded
        // one and keeps its number; number 2 does not exist and gives an error.
        EXPECT_EQ(document->BreakInlineShapeLink(1), QString());
        EXPECT_EQ(document->InlineShapeType(1).value, wdInlineShapePicture);
        EXPECT_FALSE(document->InlineShapeType(2).Ok());
        EXPECT_EQ(document->SaveAs(doc, wdFormatDocument), QString());
    }
    // With the picture file gone, the reopened document can take the picture only from itself.
    QFile::remove(m_folder.Path() + "pic.png");
    {
        auto document = OpenOrFail(doc);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->InlineShapeCount().value, 1);
        EXPECT_EQ(document->InlineShapeType(1).value, wdInlineShapePicture);
    }

    auto added = Office().Add();
    ASSERT_TRUE(added.Ok()) << added.error.toStdString();
    const QString picture = m_folder.Write("page.png", PngPicture());
    EXPECT_EQ(added.value->SetMargins(0, 0, 0, 0), QString());
    EXPECT_EQ(added.value->AddPicture(picture), QString());
    EXPECT_EQ(added.value->AddPicture(picture, 72, 36), QString());
    EXPECT_EQ(added.value->InlineShapeCount().value, 2);
    // A failed insertion must leave nothing in the document; the count of two pictures in the
    // saved body below confirms it.
    EXPECT_FALSE(added.value->AddPicture(m_folder.Path() + "absent.png").isEmpty());
    const QString docx = m_folder.Path() + "pictures.docx";
    EXPECT_EQ(added.value->SaveAs(docx, wdFormatXMLDocument), QString());
    const QByteArray body = ReadZipEntry(docx, "word/document.xml").value;
    EXPECT_EQ(body.count("<pic:pic"), 2);
    // The zero margin set above must reach the page settings of the file.
    EXPECT_TRUE(body.contains("w:top=\"0\"")) << body.toStdString();
}

TEST_F(OfficeTest, RevisionFlagsAreSaved)
{
    auto document = OpenOrFail(MakeDocument("plain.rtf", "Qarvo", wdFormatRTF));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->SetTrackRevisions(true), QString());
    EXPECT_EQ(document->SetPrintRevisions(true), QString());
    EXPECT_EQ(document->SetShowRevisions(true), QString());
    const QString docx = m_folder.Path() + "tracked.docx";
    EXPECT_EQ(document->SaveAs(docx, wdFormatXMLDocument), QString());
    // Of the three flags, tracking is the one looked up in the saved settings; the other two are
    // checked by their return values.
    EXPECT_TRUE(ReadZipEntry(docx, "word/settings.xml").value.contains("w:trackRevisions"));
}

TEST_F(OfficeTest, SaveWritesTheCurrentNameOnly)
{
    const QString source = MakeDocument("source.docx", "Qarvo", wdFormatXMLDocument);
    auto readOnly = OpenOrFail(source);
    ASSERT_TRUE(readOnly);
    // The default options open the source read-only, so saving under its own name must fail.
    EXPECT_FALSE(readOnly->Save().isEmpty());
    const QString copy = m_folder.Path() + "copy.rtf";
    EXPECT_EQ(readOnly->SaveAs(copy, wdFormatRTF), QString());
    // SaveAs made the copy the current name. Deleting it first means that a file found there
    // afterwards was written by Save.
    QFile::remove(copy);
    EXPECT_EQ(readOnly->Save(), QString());
    EXPECT_TRUE(m_folder.Read("copy.rtf").startsWith("{\\rtf"));
    readOnly->Close();
    // A closed document must answer with an error.
    EXPECT_FALSE(readOnly->Save().isEmpty());

    // The first option switches read-only off, and the same source can then be saved in place.
    auto writable = OpenOrFail(source, {false, {}});
    ASSERT_TRUE(writable);
    EXPECT_EQ(writable->Save(), QString());
}

// Documents that hold a file are closed at once, not left for the next load
// to close: their locks must go with Close.
TEST_F(OfficeTest, ADocumentThatHoldsAFileIsClosedWithItsLock)
{
    const QString source = MakeDocument("held.docx", "Qarvo", wdFormatXMLDocument);
    // This document holds the file it is saved as, the second one the source it is opened from for
    // writing. Both ways of holding a file are covered.
    auto saved = OpenOrFail(source);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->SaveAs(m_folder.Path() + "saved.docx", wdFormatXMLDocument), QString());
    auto writable = OpenOrFail(source, {false, {}});
    ASSERT_TRUE(writable);
    const QStringList locks{".~lock.saved.docx#", ".~lock.held.docx#"};
    // The locks have to be seen first, or their absence after Close would prove nothing.
    for (const QString &lock : locks)
        EXPECT_TRUE(m_folder.Exists(lock)) << lock.toStdString();
    saved->Close();
    writable->Close();
    for (const QString &lock : locks)
        EXPECT_FALSE(m_folder.Exists(lock)) << lock.toStdString();
}

TEST_F(OfficeTest, PagePicturesMakeOnePageEach)
{
    // A picture of a whole printed page, as Ghostscript renders it.
    auto source = OpenOrFail(MakeDocument("page.rtf", "Qarvo page", wdFormatRTF));
    ASSERT_TRUE(source);
    const QString pagePdf = m_folder.Path() + "page.pdf";
    ASSERT_EQ(source->PrintOut(pagePdf), QString());
    const QString picture = m_folder.Path() + "page.png";
    QProcess ghostscript;
    // Ghostscript has to be on the search path. The options -dBATCH and -dNOPAUSE make it leave by
    // itself after the last page instead of waiting for input. At -r100 a page 8.5 inches wide
    // becomes 850 pixels.
    ghostscript.start("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r100",
                             "-sOutputFile=" + picture, pagePdf});
    ASSERT_TRUE(ghostscript.waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(picture));

    // Picture widths in the saved documents, in EMU (914400 to the inch).
    QList<qlonglong> widths;
    for (const double margin : {0.0, 72.0}) {
        SCOPED_TRACE(margin);
        auto document = Office().Add();
        ASSERT_TRUE(document.Ok());
        // The margins are set before the pictures, because they decide the room a picture is
        // scaled into. They are in points, so 72 is one inch.
        EXPECT_EQ(document.value->SetMargins(margin, margin, margin, margin), QString());
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(document.value->AddPicture(picture), QString());
        // Three pages for three pictures means that none shares a page with another and that no
        // blank page slips in between, even where the picture is as large as the page.
        EXPECT_EQ(document.value->PageCount().value, 3);
        const QString pdf = m_folder.Path() + "pictures.pdf";
        EXPECT_EQ(document.value->PrintOut(pdf), QString());
        EXPECT_EQ(PdfPageCount(pdf), 3);
        const QString docx = m_folder.Path() + "pictures.docx";
        EXPECT_EQ(document.value->SaveAs(docx, wdFormatXMLDocument), QString());
        const QRegularExpression extent(QStringLiteral("<wp:extent cx=\"(\\d+)\""));
        // Takes the width of the first picture. Without a match the captured text is empty and
        // becomes 0, which the check of the first width would catch.
        widths.append(extent.match(QString::fromUtf8(ReadZipEntry(docx, "word/document.xml").value)).captured(1).toLongLong());
    }
    // A page-wide picture fills a page without margins, and is scaled into
    // the room between margins of an inch.
    ASSERT_EQ(widths.size(), 2);
    // Five inches is a lower bound that common paper sizes exceed, so the test does not depend on
    // the default page size.
    EXPECT_GT(widths[0], 5 * 914400);
    // The margins take an inch from each side. On a page 8.5 inches wide, 7772400 would shrink to
    // 5943600, with a tolerance of 18288, a fiftieth of an inch.
    EXPECT_NEAR(widths[1], widths[0] - 2 * 914400, 914400 / 50);
}
