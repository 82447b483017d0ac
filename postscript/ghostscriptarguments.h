#pragma once

#include "postscript/outputdevice.h"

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
