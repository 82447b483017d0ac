#pragma once

#include <QString>

// "Qarvo Printer", the print service of the word processor: PrintOut into a
// file writes a PDF through the office's PDF export, complete when the call
// returns. Nothing is installed in the system's printing.

// True for the print service when the installed office can print this way.
bool PrinterExists(const QString &printer);

// Nothing to install: empty when the printer exists, otherwise
// "Can't install Printer <name>".
QString InstallVirtualPrinter(const QString &printer, const QString &programDir);

// Jobs waiting in the printer's queue: none once PrintOut has returned; -1
// for a printer that does not exist.
int PrinterJobCount(const QString &printer);
