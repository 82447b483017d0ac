/*
 * Runs the whole program with a settings file passed by /ofs: and judges it from outside, by its
 * exit code, its error lines and the files it leaves. One test saves settings with
 * WriteOutputSettingsFile, converts three pages, then has pdfinfo and pdftoppm open the encrypted
 * PDF and counts the stamp's red pixels on each page. The other passes a bad value and then a
 * missing settings file, and expects exit code 1 with the culprit named.
 */
#include "postscript/settings/outputformatsettings.h"
#include "postscript/settings/outputsettingsfile.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Three pages of black text: every red pixel of a rendered page is the stamp's.
const QByteArray kThreePages = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 "
                               "Page one of the audit\\page Page two of the audit\\page Page three\\par}";

struct ProgramResult
{
    int exitCode = -1;
    QString output;
};

ProgramResult RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    // A crashed tool gives -1, so it can't pass for a success; both streams are joined so that a
    // failed check can print the tool's errors too.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

int RedPixels(const QImage &page)
{
    int count = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // White paper fails on green and blue, black text on red, and grey edges have equal
            // channels. A pixel half red and half white, about (255, 128, 128), is not counted
            // either.
            if (c.red() > 180 && c.green() < 110 && c.blue() < 110)
                ++count;
        }
    }
    return count;
}
} // namespace

TEST(OutputSettingsProgram, EncryptedPdfWithAWatermarkFromSavedSettings)
{
    const ProgramSandbox sandbox;
    const QString source = sandbox.Folder().Write("work/in/audit.rtf", kThreePages);
    // What the dialog's "Save as..." writes for these edits.
    OutputFormatSettings settings;
    settings.pdf.useSecurity = true;
    settings.pdf.key128 = true;
    settings.pdf.openPasswordEnabled = true;
    settings.pdf.openPassword = QStringLiteral("open sesame");
    settings.pdf.changePassword = QStringLiteral("owner");
    settings.watermark.text = QStringLiteral("CONFIDENTIAL");
    settings.watermark.fontSize = QStringLiteral("60");
    // Only the low byte is set, and it must come out as red for the pixel count below to hold.
    settings.watermark.fontColor = 255;
    const QString settingsFile = sandbox.Work() + "secret.ini";
    ASSERT_EQ(WriteOutputSettingsFile(settings, settingsFile), QString());

    const QString out = sandbox.Work() + "out/";
    const ProgramSandbox::Result result = sandbox.Run({"/f:-1", "/ofs:" + settingsFile, "/d:" + out, source});
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const QString pdf = out + "audit.pdf";
    ASSERT_TRUE(QFile::exists(pdf));

    // Shows that the password is really asked for; the next call alone would not prove it.
    EXPECT_NE(RunTool("pdfinfo", {pdf}).exitCode, 0) << "opened without the password";
    const ProgramResult info = RunTool("pdfinfo", {"-upw", "open sesame", pdf});
    ASSERT_EQ(info.exitCode, 0) << info.output.toStdString();
    EXPECT_TRUE(info.output.contains(QRegularExpression("Encrypted:\\s+yes"))) << info.output.toStdString();
    // The line end after the 3 keeps a count such as 30 from matching.
    EXPECT_TRUE(info.output.contains(QRegularExpression("Pages:\\s+3\\n")));

    const QString prefix = sandbox.Work() + "page";
    // At 30 dots per inch a 60-point stamp is about 25 pixels high (60 / 72 * 30), so the images
    // stay small and the stamp still countable.
    ASSERT_EQ(RunTool("pdftoppm", {"-upw", "open sesame", "-r", "30", "-png", pdf, prefix}).exitCode, 0);
    const QStringList pages = QDir(sandbox.Work()).entryList({"page*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 3);
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QImage image(sandbox.Work() + page);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(RedPixels(image), 30);
    }
}

TEST(OutputSettingsProgram, ABadValueEndsTheRunWithOneErrorLineBeforeConverting)
{
    const ProgramSandbox sandbox;
    const QString source = sandbox.Folder().Write("work/in/audit.rtf", kThreePages);
    const QString settingsFile = sandbox.Folder().Write("work/bad.ini", "[PDF]\nUseSecurity=true\nResolution=9000\n");
    const QString out = sandbox.Work() + "out/";
    const ProgramSandbox::Result result = sandbox.Run({"/f:-1", "/ofs:" + settingsFile, "/d:" + out, source});
    EXPECT_EQ(result.exitCode, 1);
    const QStringList errorLines = result.standardError.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(errorLines.size(), 1) << result.standardError.toStdString();
    EXPECT_TRUE(errorLines.first().contains("\"9000\"")) << errorLines.first().toStdString();
    EXPECT_TRUE(errorLines.first().contains("line 3 of " + settingsFile));
    // The output folder was not even created, so the run stopped before any conversion.
    EXPECT_FALSE(QDir(out).exists());

    const ProgramSandbox::Result missing = sandbox.Run({"/f:-1", "/ofs:" + sandbox.Work() + "none.ini", source});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.standardError.contains(sandbox.Work() + "none.ini"));
}
