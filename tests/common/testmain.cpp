#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef QARVO_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    // Per-user configuration a test writes (the logon entry) stays in a
    // folder of the test run, never in the user's own.
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    testing::InitGoogleTest(&argc, argv);
#ifdef QARVO_TEST_GUI
    // Widget logic runs without a display (also when the build lists the
    // tests); a test that wants the real display names its platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    TestApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
