/*
 * Tests the small parts a conversion request passes through, without starting a service: making
 * the client's file name harmless, the folder that holds the request, the HTTP status for an error
 * line, and the file sent back with its header. Each part is called directly, and files are needed
 * only for the folders, the answer file and the zip.
 */
#include "service/answerfile.h"
#include "service/conversionservice.h"
#include "service/requestfolder.h"
#include "tests/common/scratchfolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SafeBaseName, KeepsTheNameAndNothingThatCouldNameAnotherPath)
{
    // Both kinds of slash end a folder name, so the Windows path is cut as well. Leading dots and
    // control characters are dropped, and when nothing is left, as with ".." or "dir/", the name
    // becomes "document".
    const struct
    {
        const char *client;
        const char *safe;
    } cases[] = {
        {"letter.docx", "letter.docx"},
        {"Quarterly report (final).docx", "Quarterly report (final).docx"},
        {"../../etc/passwd", "passwd"},
        {"C:\\Users\\me\\memo.rtf", "memo.rtf"},
        {"/abs/path/notes.odt", "notes.odt"},
        {"..", "document"},
        {".hidden.docx", "hidden.docx"},
        {"", "document"},
        {"dir/", "document"},
        {"bad\nname\t.docx", "badname.docx"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.client);
        EXPECT_EQ(SafeBaseName(QString::fromUtf8(c.client)), QString::fromUtf8(c.safe));
    }
    // The letter takes two bytes in UTF-8, so the name has 305 characters but 605 bytes. The limit
    // of 200 is therefore one of bytes, and the cut has to spare the extension.
    const QString longName = QString(300, QChar(0x00e9)) + ".docx";
    const QString cut = SafeBaseName(longName);
    EXPECT_LE(cut.toUtf8().size(), 200);
    EXPECT_TRUE(cut.endsWith(".docx"));
}

TEST(RequestFolder, IsPrivateAndGoesWithItsObject)
{
    QString path;
    {
        const RequestFolder folder;
        ASSERT_TRUE(folder.IsValid());
        // Copied out because the folder object ends with this block, and the path is checked after
        // that.
        path = folder.Path();
        for (const QString &part : {folder.Path(), folder.InputFolder(), folder.OutputFolder()}) {
            SCOPED_TRACE(part.toStdString());
            // The mask keeps just the rights of group and others; an empty result means that the
            // owner alone has access.
            EXPECT_EQ(QFileInfo(part).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                       QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
                      QFile::Permissions());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(StatusOfErrorLine, ABoundThatRanOutIsATimeOutAndTheRestCannotBeConverted)
{
    // The function gets nothing but the text, so rewording one of these messages can change the
    // status a client receives.
    EXPECT_EQ(StatusOfErrorLine("Error, Can't convert a.docx! Error Reason is The office did not answer within 120 "
                                "seconds and was ended"),
              504);
    EXPECT_EQ(StatusOfErrorLine("Error, Can't convert a.ps! Error Reason is \"gs\" did not end within 600 seconds and "
                                "was stopped"),
              504);
    EXPECT_EQ(StatusOfErrorLine("Error, Can't convert a.docx! Error Reason is The file a.docx is damaged: its content "
                                "is not a docx document"),
              422);
}

TEST(AnswerFile, OneFileIsItselfAndSeveralAreAZipNamedAfterTheSource)
{
    const ScratchFolder scratch;
    scratch.Write("one/letter.pdf", "%PDF-1.4");
    const Result<AnswerFile> single = PrepareAnswerFile(scratch.Path() + "one/", scratch.Path(), "letter.docx");
    ASSERT_TRUE(single.Ok()) << single.error.toStdString();
    EXPECT_EQ(single.value.name, QLatin1String("letter.pdf"));
    EXPECT_EQ(single.value.contentType, QLatin1String("application/pdf"));

    scratch.Write("many/page.html", "<html></html>");
    // The picture lies in a subfolder. Counting only the top folder would find one file and send
    // the page without it.
    scratch.Write("many/page_files/picture.png", "png");
    const Result<AnswerFile> zip = PrepareAnswerFile(scratch.Path() + "many/", scratch.Path(), "page.docx");
    ASSERT_TRUE(zip.Ok()) << zip.error.toStdString();
    EXPECT_EQ(zip.value.name, QLatin1String("page.zip"));
    EXPECT_EQ(zip.value.contentType, QLatin1String("application/zip"));
    EXPECT_GT(QFileInfo(zip.value.path).size(), 0);

    EXPECT_FALSE(PrepareAnswerFile(scratch.Path() + "none/", scratch.Path(), "x.docx").Ok());
}

TEST(AnswerFile, TheDispositionNamesTheFileInAsciiAndInUtf8)
{
    // The plain name has "_" for each quotation mark and for the umlaut. The second form keeps
    // them percent-encoded in UTF-8, such as %22 for the quotation mark and %C3%A4 for the umlaut.
    EXPECT_EQ(AttachmentDisposition(QString::fromUtf8("Bericht \"März\".pdf")),
              QByteArray("attachment; filename=\"Bericht _M_rz_.pdf\"; filename*=UTF-8''Bericht%20%22M%C3%A4rz%22.pdf"));
}
