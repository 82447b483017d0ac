#pragma once

#include "postscript/settings/outputdevice.h"

#include <QString>
#include <QStringList>

class OutputFormatSettings;

// The Ghostscript device arguments of one output device under the given
// settings, one word each (passwords included as they are typed).
QStringList GhostscriptDeviceArguments(OutputDevice device, const OutputFormatSettings &settings);

// The page-file pattern of a device that writes one file per page (it
// replaces the output file's extension); empty for the other devices.
QString GhostscriptPageFilePattern(OutputDevice device, const OutputFormatSettings &settings);

// True for the arguments of a job that writes PDF (pdfwrite).
bool WritesPdf(const QStringList &deviceArguments);

// One start of Ghostscript.
struct GhostscriptStart
{
    // A run of its own converts its inputs and ends; a server reads job
    // after job from its standard input (postscript/ghostscript/ghostscriptserver.h).
    enum class Kind { OneRun, Server };
    Kind kind = Kind::OneRun;
    QString version;             // the program's, as GhostscriptVersion tells it
    QStringList deviceArguments; // GhostscriptDeviceArguments of the format and settings
    QString argumentFile;        // the "@" file the device switches are read from
    QString outputFile;          // one run: Ghostscript's output name ("%" is a page number)
    QStringList inputs;          // one run: the files run in order; a server: its job procedures
    QString readableFolder;      // a server: the only folder its jobs read
    QString writableFolder;      // a server: the only folder its jobs write
    QString jobEnd;              // a server: the mark of the line that ends a job
};

// Its words: the command line, and the switches it reads from the argument
// file (the device's, which may hold the PDF passwords, never go onto the
// process list; empty when there are none, and then no file is named).
struct GhostscriptCommand
{
    QStringList arguments;
    QStringList argumentFileWords;
};

GhostscriptCommand GhostscriptCommandOf(const GhostscriptStart &start);

// The PDF/A part a pdfwrite job writes (-dPDFA=N), 0 for none.
int PdfaPartOf(const QStringList &deviceArguments);
