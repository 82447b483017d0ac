#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QTemporaryFile;

// The colour number (red in the low byte, green, blue) as "r g b" fractions
// of 255 with two decimals and a full stop whatever the locale; nothing when
// the text is not a whole number.
std::optional<QString> ColorToRgbFractions(const QString &colorNumber);

// The stamp program resource, every line ending in CR LF.
QString WatermarkTemplate();

// The stamp program filled from the watermark lines of an options block.
struct WatermarkProgram
{
    QByteArray text; // empty when the block asks for no watermark
    QString error;
};
WatermarkProgram FillWatermarkTemplate(const QString &options);

// Writes the filled stamp program into a private temporary file. Ghostscript
// runs it as a first input before the real one: its page-end hook stamps
// every page of PostScript and PDF alike, and no input file is ever edited.
// stampFile stays empty when no watermark is asked for. Returns an error text.
QString StampWatermark(const QString &options, std::unique_ptr<QTemporaryFile> &stampFile);
