#include "tests/common/documentfixtures.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <gtest/gtest.h>

// An office whose memory passes "Office Limit Megabytes" under a file is
// ended: the file fails with a line that says so, and the source stays. No
// office holds a document of a hundred pages in 20 MB.
TEST(OfficeLimit, AnOfficeOverItsMemoryBoundFailsTheFileWithAClearLine)
{
    const ProgramSandbox sandbox;
    sandbox.Folder().Write("bin/set.ini",
                           "[Tarnwick\\Qarvo Document Converter COM]\r\nOffice Limit Megabytes=20\r\n");
    QByteArray pages = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    for (int i = 0; i < 3000; ++i)
        pages += "Quarterly rhubarb report of the meadow and the harbour lighthouse\\par ";
    const QString source = sandbox.Folder().Write("work/limit/letter.rtf", pages + "}");
    const ProgramSandbox::Result result = sandbox.Run({"/f:-1", source});
    EXPECT_EQ(result.exitCode, 1) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains("Error, Can't convert " + source +
                                              "! Error Reason is The office used more than 20 MB of memory and was "
                                              "ended"))
        << result.standardError.toStdString();
    EXPECT_EQ(QDir(sandbox.Work() + "limit").entryList(QDir::Files), QStringList{"letter.rtf"});
}
