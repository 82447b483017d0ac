#include "tempfolder.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Runs the built program with no display and no session bus.
int RunProgram(const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QARVO_PROGRAM_DIR "/qarvo-converter"), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
} // namespace

TEST(ProgramStart, CommandLineStartNeedsNoDisplay)
{
    QString output;
    const int exitCode = RunProgram({"/?"}, &output);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_FALSE(output.contains("could not connect to display"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(QARVO_PROGRAM_DIR "/set.ini")));
}
