/*
 * Converts a whole set of office documents twice, once by the direct export and once by way of the
 * print file, and compares the two PDFs of each document. The sources are copied into a sandbox,
 * each format gets one run and one output folder, and the direct export serves as the expected
 * side. Fonts are the exception: the printed PDF is measured against an empty list.
 */
#include "tests/common/pdfstructure.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Turns a list into one string, so a failed comparison prints both sides readably and the order of
// the items counts too.
QString Joined(const QStringList &items)
{
    return items.join(QStringLiteral(" | "));
}
} // namespace

// The PDF that Ghostscript makes from the office's print file (-1) holds what
// the office's own export (103) holds, for every document of bench/realworld/:
// the same words, bookmarks, links, language, information and page rotations,
// and every font embedded. One run of the program per format over the set.
TEST(RealWorldPdf, ThePrintRouteHoldsWhatTheDirectExportHolds)
{
    const ProgramSandbox sandbox;
    const QDir realWorld(QStringLiteral(QARVO_SOURCE_DIR "/bench/realworld"));
    const QStringList documents =
        realWorld.entryList({"*.doc", "*.docx", "*.rtf", "*.odt"}, QDir::Files, QDir::Name);
    // A missing or emptied folder gives an empty list, with which the loops below would pass
    // without checking anything.
    ASSERT_GE(documents.size(), 40);
    const QString in = sandbox.Work() + "in/";
    ASSERT_TRUE(QDir().mkpath(in));
    for (const QString &document : documents)
        ASSERT_TRUE(QFile::copy(realWorld.filePath(document), in + document)) << document.toStdString();

    // The format number also names the output folder, so the two PDFs of a document can share
    // their file name.
    for (const QString format : {"103", "-1"}) {
        const ProgramSandbox::Result result = sandbox.Run({"/f:" + format, "/d:" + sandbox.Work() + format, in + "*.*"});
        ASSERT_EQ(result.exitCode, 0) << "/f:" << format.toStdString() << "\n" << result.standardError.toStdString();
    }

    for (const QString &document : documents) {
        // Drops the last suffix only, so "a.b.docx" is looked for as "a.b.pdf". Base names must be
        // unique in the set, as a.doc and a.odt would share one PDF.
        const QString name = QFileInfo(document).completeBaseName() + ".pdf";
        SCOPED_TRACE(document.toStdString());
        const QString direct = sandbox.Work() + "103/" + name;
        const QString printed = sandbox.Work() + "-1/" + name;
        const QStringList differing = FirstDifferingWords(PdfWords(direct), PdfWords(printed));
        EXPECT_TRUE(differing.isEmpty()) << document.toStdString() << ": first differing words (- only in 103, + only in -1): "
                                         << differing.join(' ').toStdString();

        const PdfStructure expected = ReadPdfStructure(direct);
        const PdfStructure actual = ReadPdfStructure(printed);
        // Stops here if a PDF can't be read: two structures that both stayed empty would otherwise
        // compare as equal.
        ASSERT_TRUE(expected.readable) << direct.toStdString();
        ASSERT_TRUE(actual.readable) << printed.toStdString();
        EXPECT_EQ(Joined(actual.bookmarks), Joined(expected.bookmarks)) << "bookmarks of " << document.toStdString();
        EXPECT_EQ(Joined(actual.links), Joined(expected.links)) << "links of " << document.toStdString();
        EXPECT_EQ(actual.language, expected.language) << "language of " << document.toStdString();
        EXPECT_EQ(Joined(actual.information), Joined(expected.information)) << "information of " << document.toStdString();
        EXPECT_EQ(actual.rotations, expected.rotations) << "page rotations of " << document.toStdString();
        EXPECT_EQ(Joined(actual.unembeddedFonts), QString()) << "fonts not embedded in -1 of " << document.toStdString();
    }
}
