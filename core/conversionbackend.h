#pragma once

#include <QString>

// What a batch needs from the converter below it: the office session and the
// per-file dispatcher. Texts are errors; empty means success.
class ConversionBackend
{
public:
    virtual ~ConversionBackend() = default;
    // Starts the office session, or checks that the running one is alive.
    virtual QString StartOfficeSession() = 0;
    // Converts one file into the destination format with its options block.
    virtual QString ConvertDocument(const QString &source, const QString &destination, int formatNumber,
                                    const QString &options) = 0;
};
