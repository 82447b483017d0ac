#pragma once

#include "core/state/conversionoptions.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <future>
#include <utility>

// How one conversion ended: an error text, empty when it converted, and the
// files it wrote, where they are now: only these prove a conversion.
struct ConversionEnd
{
    QString error;
    QStringList writtenFiles;
    // When it ended: an end is made once the conversion's last part is done.
    std::chrono::steady_clock::time_point ended = std::chrono::steady_clock::now();
};

// A conversion that has already ended.
inline std::shared_future<ConversionEnd> EndedConversion(ConversionEnd end)
{
    std::promise<ConversionEnd> ended;
    ended.set_value(std::move(end));
    return ended.get_future().share();
}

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
    // now. A converter that cannot tell answers none, so its sources are
    // never deleted.
    virtual QStringList WrittenFiles() const { return {}; }
    // Converts one file as ConvertDocument does, but may return while the
    // last part of it (a Ghostscript pass of the print file) still runs on
    // another thread, so that the office can start on the next file.
    virtual std::shared_future<ConversionEnd> StartConversion(const QString &source, const QString &destination,
                                                              int formatNumber, const ConversionOptions &options)
    {
        const QString error = ConvertDocument(source, destination, formatNumber, options);
        return EndedConversion({error, error.isEmpty() ? WrittenFiles() : QStringList()});
    }
    // Drops what was kept for the next file of the batch, once every
    // conversion started has ended.
    virtual void EndBatch() {}
};
