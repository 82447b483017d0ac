/*
 * Builds a request from its parts, which are taken by value and moved into the members to spare a
 * second copy.
 */
#include "core/batch/conversionrequest.h"

ConversionRequest::ConversionRequest(ConversionSource source, QString destination, ConversionFormat format,
                                     ConversionOptions options, bool deleteSourceAfterConversion)
    : m_source(std::move(source))
    , m_destination(std::move(destination))
    , m_format(std::move(format))
    , m_options(std::move(options))
    , m_deleteSource(deleteSourceAfterConversion)
{
}
