/*
 * Fills a request from arguments taken by value and moved into the members, so a caller that hands
 * over temporaries pays for moves, not copies.
 */
#include "core/conversionrequest.h"

ConversionRequest::ConversionRequest(ConversionSource source, QString destination, ConversionFormat format,
                                     ConversionOptionsState options, GhostscriptOutput ghostscript,
                                     bool deleteSourceAfterConversion, OutputPlacement placement)
    : m_source(std::move(source))
    , m_destination(std::move(destination))
    , m_format(std::move(format))
    , m_options{std::move(options), std::move(ghostscript), std::move(placement)}
    , m_deleteSource(deleteSourceAfterConversion)
{
}
