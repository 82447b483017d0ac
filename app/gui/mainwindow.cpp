/*
 * Gives the main window its object name, caption and starting size.
 */
#include "mainwindow.h"

#include "productversion.h"

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName("FormMain");
    setWindowTitle(QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT));
    resize(800, 560);
}
