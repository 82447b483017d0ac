#pragma once

#include "core/state/conversionoptions.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryFile;

// The colour number (red in the low byte, green, blue) as "r g b" fractions
// of 255 with two decimals and a full stop whatever the locale.
QString ColorToRgbFractions(int color);

// The stamp program resource, every line ending in CR LF.
QString WatermarkTemplate();

// The stamp program filled from the watermark; empty when it asks for none.
QByteArray FillWatermarkTemplate(const WatermarkStamp &stamp);

// Writes the filled stamp program into a private temporary file. Ghostscript
// runs it as a first input before the real one: its page-end hook stamps
// every page of PostScript and PDF alike, and no input file is ever edited.
// stampFile stays empty when no watermark is asked for. Returns an error text.
QString StampWatermark(const WatermarkStamp &stamp, std::unique_ptr<QTemporaryFile> &stampFile);
