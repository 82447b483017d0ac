#pragma once

#include "core/state/conversionoptions.h"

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
                      ConversionOptions options = {}, bool deleteSourceAfterConversion = false);

    const ConversionSource &Source() const { return m_source; }
    const QString &Destination() const { return m_destination; }
    const ConversionFormat &Format() const { return m_format; }
    // The options every file of the request is converted with.
    const ConversionOptions &Options() const { return m_options; }
    bool DeleteSourceAfterConversion() const { return m_deleteSource; }
    // Said in the line of the file after its destination.
    void SetOutputNote(const QString &note) { m_outputNote = note; }
    const QString &OutputNote() const { return m_outputNote; }

private:
    ConversionSource m_source;
    QString m_destination;
    ConversionFormat m_format;
    ConversionOptions m_options;
    bool m_deleteSource;
    QString m_outputNote;
};

using ConversionBatch = QList<ConversionRequest>;
