// A dialog for tests that answer windows of another program through the
// accessibility bus: three buttons, a group box holding "OK", two edit fields.
// Reports every click and every change of the fields' text on standard output.
// Arguments: --caption TEXT, --delay MS (before the dialog shows), --frame
// (a main window that owns the dialog).
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

void Report(const QString &line)
{
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

QPushButton *ReportingButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    QObject::connect(button, &QPushButton::clicked, [caption] { Report("clicked " + caption); });
    return button;
}

QLineEdit *ReportingEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    QObject::connect(edit, &QLineEdit::textChanged, [name](const QString &text) { Report("typed " + name + ' ' + text); });
    return edit;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"caption", "Dialog title", "text", "Qarvo Test Dialog"},
                       {"delay", "Milliseconds before the dialog shows", "ms", "0"},
                       {"frame", "Show a main window that owns the dialog"}});
    parser.process(application);

    QMainWindow frame;
    frame.setWindowTitle("Qarvo Test Frame");
    if (parser.isSet("frame"))
        frame.show();

    QDialog dialog(parser.isSet("frame") ? &frame : nullptr);
    dialog.setWindowTitle(parser.value("caption"));
    // Children are made in the order the tests count them.
    auto *layout = new QVBoxLayout(&dialog);
    for (const char *caption : {"First", "Second", "Third"})
        layout->addWidget(ReportingButton(caption, &dialog));
    auto *group = new QGroupBox("Choices", &dialog);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(ReportingButton("OK", group));
    layout->addWidget(group);
    layout->addWidget(ReportingEdit("edit1", &dialog));
    layout->addWidget(ReportingEdit("edit2", &dialog));
    QObject::connect(&dialog, &QDialog::finished, &application, &QApplication::quit);

    QTimer::singleShot(parser.value("delay").toInt(), &dialog, [&dialog] {
        dialog.show();
        Report("shown");
    });
    return application.exec();
}
