#include "applicationdir.h"
#include "mainwindow.h"
#include "productversion.h"
#include "settings.h"
#include "startkind.h"
#include "translation.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {
QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}
} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = ArgumentsOf(argc, argv);
    const StartKind kind = DecideStartKind(arguments);

    // The start kind is known before any window exists: runs that need no
    // display get an application object that never opens one.
    std::unique_ptr<QCoreApplication> application;
    if (NeedsDisplay(kind))
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral(PRODUCT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(PRODUCT_VERSION_TEXT).trimmed());

    InitTranslation(ApplicationDir() + "locale");
    Settings settings(DataDir() + "set.ini");
    settings.LoadSettings();
    if (!settings.Language().isEmpty())
        SetInterfaceLanguage(settings.Language());

    int errorLineCount = 0;
    if (NeedsDisplay(kind)) {
        MainWindow window;
        if (kind == StartKind::Window && !settings.MinimizedTrayIcon())
            window.show();
        QCoreApplication::exec();
    }
    settings.Flush();
    return errorLineCount;
}
