/*
 * Runs the program once with "/?" and checks its exit code, output and settings file.
 */
#include "programsandbox.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ProgramStart, CommandLineStartNeedsNoDisplayAndWritesTheSettings)
{
    const ProgramSandbox sandbox;
    const ProgramSandbox::Result result = sandbox.Run({"/?"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardOutput.contains("/f:NUMBER"));
    EXPECT_FALSE(result.standardError.contains("display"));
    // ProgramDir() has to end in "/", as the name is appended directly.
    EXPECT_TRUE(QFile::exists(sandbox.ProgramDir() + "set.ini"));
}
