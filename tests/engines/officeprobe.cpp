// Prints what a fresh process learns of the installed word processor: its
// version, then one line per file converter (number, name, extension).
// With "hold" it instead starts an office, says "ready" and waits to be killed.
#include "engines/bridge/unowordapplicationfactory.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    UnoWordApplicationFactory factory;
    QTextStream out(stdout);
    if (argc > 1 && std::strcmp(argv[1], "hold") == 0) {
        const auto office = factory.Create();
        out << (office.Ok() ? "ready" : office.error) << Qt::endl;
        QThread::sleep(600);
        return 1;
    }
    const auto capabilities = factory.Capabilities();
    if (!capabilities.Ok()) {
        QTextStream(stderr) << capabilities.error << '\n';
        return 1;
    }
    out << capabilities.value.version << '\n';
    for (const WordFileConverter &converter : capabilities.value.fileConverters)
        out << converter.saveFormat << '\t' << converter.formatName << '\t' << converter.extensions << '\n';
    return 0;
}
