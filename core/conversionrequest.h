#pragma once

#include "core/conversionoptions.h"

#include <QList>
#include <QString>
#include <QStringList>

// What one request converts: a single file, or the files a folder search finds.
struct ConversionSource
{
    QString path; // absolute
    bool isFolder = false;
    // Folder searches only: masks separated by ";" or line breaks, whether
    // sub-folders are searched, and words that leave a file out.
    QString masks;
    bool includeSubFolders = false;
    QString excludeWords;
};

// The destination format: its number (negative for the Ghostscript and
// picture formats, otherwise a save format) and the extension of its files.
struct ConversionFormat
{
    int number = 0;
    QString extension;
};

// The text stamped onto every page; no stamp while the text is empty.
struct WatermarkStamp
{
    QString text;
    QString fontName;
    QString fontSize;
    int fontColor = 255; // red in the low byte, green, then blue
};

// What Ghostscript makes of a print file: the device arguments one word
// each, the page-file pattern that replaces the output's extension for the
// devices that write one file per page, and the watermark.
struct GhostscriptOutput
{
    QStringList deviceArguments;
    QString pageFilePattern;
    WatermarkStamp watermark;
};

// One conversion as an entrance asked for it (a list entry of the window, a
// command line, a watched file, an automation call), read once where it
// enters and never parsed again. A value: copies travel to the threads that
// convert it.
class ConversionRequest
{
public:
    // destination: a folder, a destination rule such as "Same File Path" or
    // "[With Same File Tree]<folder>", or a file name with the format's extension.
    ConversionRequest(ConversionSource source, QString destination, ConversionFormat format,
                      ConversionOptionsState options, GhostscriptOutput ghostscript = {},
                      bool deleteSourceAfterConversion = false);

    const ConversionSource &Source() const { return m_source; }
    const QString &Destination() const { return m_destination; }
    const ConversionFormat &Format() const { return m_format; }
    const ConversionOptionsState &Options() const { return m_options; }
    const GhostscriptOutput &Ghostscript() const { return m_ghostscript; }
    bool DeleteSourceAfterConversion() const { return m_deleteSource; }

    // The CR LF options block the converters read.
    QString OptionsBlock() const;

private:
    ConversionSource m_source;
    QString m_destination;
    ConversionFormat m_format;
    ConversionOptionsState m_options;
    GhostscriptOutput m_ghostscript;
    bool m_deleteSource;
};

using ConversionBatch = QList<ConversionRequest>;

// The option lines of the Ghostscript output: "ghostscript=" with the device
// arguments, "filenameformat=" with the page pattern, the watermark lines.
// Empty without device arguments (a save format).
QString GhostscriptOptionLines(const GhostscriptOutput &output);
