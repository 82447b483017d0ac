#pragma once

#include "core/conversionoptions.h"

#include <QString>
#include <QStringList>

// What a batch needs from the converter below it: the office session and the
// per-file dispatcher. Texts are errors; empty means success.
class ConversionBackend
{
public:
    virtual ~ConversionBackend() = default;
    // Starts the office session, or checks that the running one is alive.
    virtual QString StartOfficeSession() = 0;
    // Converts one file into the destination format with its options.
    virtual QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                                    const ConversionOptions &options) = 0;
    // The files the last successful ConvertDocument wrote, where they are
    // now: only these prove a conversion. A converter that cannot tell
    // answers none, so its sources are never deleted.
    virtual QStringList WrittenFiles() const { return {}; }
};
