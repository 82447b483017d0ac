/*
 * Exports one survey document through format 103 with differing [DirectPDF] settings and reads the
 * resulting PDFs back. Most checks compare with a plain export made in the same test, so they show
 * what a setting changes and what it leaves alone. Export() does the run and returns the path;
 * ReadPdfMarks, ReadPdfStructure and PdfWords then read that file. The last test goes past
 * Export(), because it expects the run to fail.
 */
#include "tests/common/documentfixtures.h"
#include "tests/common/pdfmarks.h"
#include "tests/common/pdfstructure.h"
#include "tests/common/programsandbox.h"
#include "tests/common/surveydocument.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {
class DirectPdfProgram : public ::testing::Test
{
protected:
    // The survey through the direct export (103) into out/NAME/, with the
    // settings file text when one is given; the PDF's path.
    QString Export(const QString &name, const QByteArray &settings = {}, const QString &source = {})
    {
        // The name chooses the output folder and the settings file, so two exports of one test
        // need different names or the later one meets the files of the earlier.
        QStringList arguments{"/f:103", "/d:" + m_sandbox.Work() + "out/" + name};
        if (!settings.isEmpty())
            arguments << "/ofs:" + m_sandbox.Folder().Write("work/" + name + ".ini", settings);
        const QString input = source.isEmpty() ? m_survey : source;
        const ProgramSandbox::Result result = m_sandbox.Run(arguments << input);
        // Does not stop the test: after a failed run the path is still returned, and the checks on
        // the file fail in turn.
        EXPECT_EQ(result.exitCode, 0) << name.toStdString() << ": " << result.standardError.toStdString();
        // The path is worked out, not looked up. Only the last suffix is replaced, so survey.fodt
        // gives out/NAME/survey.pdf.
        return m_sandbox.Work() + "out/" + name + '/' + QFileInfo(input).completeBaseName() + ".pdf";
    }

    // Must stay above m_survey, whose initialiser writes into this sandbox; members are built in
    // the order of their declaration.
    ProgramSandbox m_sandbox;
    const QString m_survey = m_sandbox.Folder().Write("work/in/survey.fodt", Survey("Harbour survey"));
};
} // namespace

// PDF/A-2B, tagged and PDF/UA: the file carries every mark of both, its
// title in the XMP metadata and shown in the window, the document's
// language, and every link, bookmark and word of the plain export.
TEST_F(DirectPdfProgram, ArchivalAndAccessibleExportCarriesTheMarksAndKeepsWhatThePlainOneHolds)
{
    const QString plain = Export("plain");
    const QString archival = Export("archival", "[DirectPDF]\nPDFA=2B\nTagged=true\nPDFUA=true\n");

    const PdfMarks marks = ReadPdfMarks(archival);
    // Asserted first, since the marks of an unreadable file would say nothing about the export.
    ASSERT_TRUE(marks.readable);
    EXPECT_EQ(marks.pdfaPart, "2");
    EXPECT_EQ(marks.pdfaConformance, "B");
    EXPECT_EQ(marks.pdfuaPart, "1");
    EXPECT_TRUE(marks.outputIntent);
    EXPECT_TRUE(marks.marked);
    EXPECT_TRUE(marks.structureTree);
    EXPECT_EQ(marks.language, "de-DE");
    EXPECT_EQ(marks.xmpTitle, "Harbour survey");
    EXPECT_TRUE(marks.displayDocTitle);

    const PdfStructure expected = ReadPdfStructure(plain);
    const PdfStructure actual = ReadPdfStructure(archival);
    // The plain export is held against fixed lists first; otherwise two files without bookmarks or
    // links would agree and pass. The two blanks before Leuchtturm show that it lies one level
    // below Hafenvermessung.
    ASSERT_EQ(expected.bookmarks, QStringList({"Hafenvermessung", "  Leuchtturm"}));
    ASSERT_EQ(expected.links, QStringList({"https://example.org/tides", "https://example.org/lights"}));
    EXPECT_EQ(actual.bookmarks, expected.bookmarks);
    EXPECT_EQ(actual.links, expected.links);
    EXPECT_EQ(actual.information, expected.information);
    // The empty list means that no word differs, so tagging and archiving have neither lost nor
    // changed text.
    EXPECT_EQ(FirstDifferingWords(PdfWords(plain), PdfWords(archival)), QStringList());
    EXPECT_TRUE(PdfText(archival).contains(QStringLiteral("港口调查报告")));

    // PDF/A-1: the office writes level A, which holds every demand of B.
    const PdfMarks first = ReadPdfMarks(Export("first", "[DirectPDF]\nPDFA=1B\n"));
    EXPECT_EQ(first.pdfaPart, "1");
    EXPECT_TRUE(first.outputIntent);
    EXPECT_EQ(ReadPdfMarks(Export("third", "[DirectPDF]\nPDFA=3B\n")).pdfaPart, "3");
}

// A document without a title gets its file name as title, in the
// information and the XMP metadata alike, as a PDF/UA file needs.
TEST_F(DirectPdfProgram, AnUntitledDocumentIsTitledWithItsFileName)
{
    // The empty string leaves the survey without a title, and the file name differs from the other
    // tests' so that it can be recognised in the result.
    const QString untitled = m_sandbox.Folder().Write("work/in/Lagebericht.fodt", Survey(QString()));
    const QString pdf = Export("untitled", "[DirectPDF]\nPDFUA=true\n", untitled);
    const PdfMarks marks = ReadPdfMarks(pdf);
    EXPECT_EQ(marks.pdfuaPart, "1");
    EXPECT_EQ(marks.xmpTitle, "Lagebericht.fodt");
    EXPECT_TRUE(ReadPdfStructure(pdf).information.contains("Title=Lagebericht.fodt"));
}

// Each setting against the plain export: what a reader of the file sees change.
TEST_F(DirectPdfProgram, EachSettingChangesWhatItNamesAndTheDefaultsChangeNothing)
{
    const QString plain = Export("plain");
    const PdfMarks plainMarks = ReadPdfMarks(plain);
    const PdfStructure plainStructure = ReadPdfStructure(plain);
    const qint64 plainSize = QFileInfo(plain).size();
    // The office scales the picture down to 300 dpi by itself.
    ASSERT_EQ(plainMarks.pictures.size(), 1);
    // The picture is 1200 pixels wide in the document, as the "kept" case shows. These assertions
    // make sure that the plain export starts from values which the cases below can visibly change.
    ASSERT_LT(plainMarks.pictures.first().width(), 1200);
    ASSERT_EQ(plainMarks.comments, 0);
    ASSERT_FALSE(plainMarks.marked);

    struct Case
    {
        const char *name;
        QByteArray settings;
        // Gets the path besides the marks, because size, bookmarks, links and words are read from
        // the file itself.
        std::function<void(const QString &pdf, const PdfMarks &marks)> expect;
    };
    // Used for settings that spell out the defaults: writing them down must give the same result
    // as giving no settings file.
    const auto sameAsPlain = [&](const QString &pdf, const PdfMarks &marks) {
        EXPECT_EQ(QFileInfo(pdf).size(), plainSize);
        EXPECT_EQ(marks.pictures, plainMarks.pictures);
        EXPECT_EQ(ReadPdfStructure(pdf).bookmarks, plainStructure.bookmarks);
        EXPECT_EQ(ReadPdfStructure(pdf).links, plainStructure.links);
        EXPECT_EQ(FirstDifferingWords(PdfWords(plain), PdfWords(pdf)), QStringList());
    };
    const Case cases[] = {
        {"defaults", "[DirectPDF]\nPDFA=None\nTagged=false\nPDFUA=false\nExportBookmarks=true\nExportComments=false\n"
                     "ImageQuality=90\nMaxImageResolution=300\nVersion=Default\n",
         sameAsPlain},
        {"quality", "[DirectPDF]\nImageQuality=20\n",
         [&](const QString &pdf, const PdfMarks &marks) {
             // Lower quality shrinks the stored data but not the picture's pixel size, so the two
             // are checked separately.
             EXPECT_LT(QFileInfo(pdf).size(), plainSize / 2);
             EXPECT_EQ(marks.pictures, plainMarks.pictures);
         }},
        {"resolution", "[DirectPDF]\nMaxImageResolution=75\n",
         [&](const QString &pdf, const PdfMarks &marks) {
             // 75 dpi is a quarter of the 300 dpi default in both directions, so about a sixteenth
             // of the pixels remain. A limit of a quarter of the file size leaves room for the
             // text and fonts.
             EXPECT_LT(QFileInfo(pdf).size(), plainSize / 4);
             ASSERT_EQ(marks.pictures.size(), 1);
             EXPECT_LT(marks.pictures.first().width(), 200);
         }},
        {"kept", "[DirectPDF]\nMaxImageResolution=0\n",
         [&](const QString &, const PdfMarks &marks) { EXPECT_EQ(marks.pictures, QList<QSize>{QSize(1200, 800)}); }},
        {"nobookmarks", "[DirectPDF]\nExportBookmarks=false\n",
         [&](const QString &pdf, const PdfMarks &) {
             EXPECT_EQ(ReadPdfStructure(pdf).bookmarks, QStringList());
             // Links must survive when only the bookmarks are turned off.
             EXPECT_EQ(ReadPdfStructure(pdf).links, plainStructure.links);
         }},
        {"comments", "[DirectPDF]\nExportComments=true\n",
         [&](const QString &, const PdfMarks &marks) { EXPECT_EQ(marks.comments, 1); }},
        {"tagged", "[DirectPDF]\nTagged=true\n",
         [&](const QString &, const PdfMarks &marks) {
             EXPECT_TRUE(marks.marked);
             EXPECT_TRUE(marks.structureTree);
             // Tagging alone must not make the file claim to follow PDF/A or PDF/UA.
             EXPECT_EQ(marks.pdfaPart, QString());
             EXPECT_EQ(marks.pdfuaPart, QString());
         }},
        {"version", "[DirectPDF]\nVersion=1.5\n",
         [&](const QString &, const PdfMarks &marks) {
             // The plain version is checked as well, so that 1.5 is known to be a change and not
             // the default.
             EXPECT_EQ(plainMarks.version, "1.6");
             EXPECT_EQ(marks.version, "1.5");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = Export(c.name, c.settings);
        const PdfMarks marks = ReadPdfMarks(pdf);
        ASSERT_TRUE(marks.readable);
        c.expect(pdf, marks);
    }
}

// A bad value stops the run before any file with one line that names it,
// its line, the setting and what it may be.
TEST_F(DirectPdfProgram, ABadSettingsValueStopsTheRunWithOneClearLine)
{
    const struct
    {
        QByteArray settings;
        QStringList mentioned;
    } cases[] = {
        {"[DirectPDF]\nPDFA=2U\n", {"\"2U\"", "[DirectPDF] PDFA", "line 2", "None, 1B, 2B, 3B"}},
        {"[DirectPDF]\nPDFA=2B\nVersion=1.5\n", {"\"1.5\"", "[DirectPDF] Version", "line 3", "PDFA=2B"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        const QString settings = m_sandbox.Folder().Write("work/bad.ini", c.settings);
        const ProgramSandbox::Result result =
            m_sandbox.Run({"/f:103", "/ofs:" + settings, "/d:" + m_sandbox.Work() + "bad", m_survey});
        EXPECT_EQ(result.exitCode, 1);
        // The parts are looked for one by one, which leaves the wording between them free.
        for (const QString &word : c.mentioned)
            EXPECT_TRUE(result.standardError.contains(word)) << result.standardError.toStdString();
        // The source is a good document, so a PDF here would mean that the run went on in spite of
        // the bad settings.
        EXPECT_FALSE(QFileInfo::exists(m_sandbox.Work() + "bad/survey.pdf"));
    }
}
