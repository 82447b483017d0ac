// Prints what a fresh process learns of the installed word processor: its
// version, then one line per file converter (number, name, extension).
#include "unowordapplicationfactory.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    UnoWordApplicationFactory factory;
    const auto capabilities = factory.Capabilities();
    QTextStream out(stdout);
    if (!capabilities.Ok()) {
        QTextStream(stderr) << capabilities.error << '\n';
        return 1;
    }
    out << capabilities.value.version << '\n';
    for (const WordFileConverter &converter : capabilities.value.fileConverters)
        out << converter.saveFormat << '\t' << converter.formatName << '\t' << converter.extensions << '\n';
    return 0;
}
