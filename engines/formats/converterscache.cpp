#include "engines/formats/converterscache.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::optional<QList<WordFileConverter>> g_converters;

} // namespace

std::optional<QList<WordFileConverter>> CachedFileConverters()
{
    std::lock_guard lock(g_mutex);
    return g_converters;
}

void CacheFileConverters(const QList<WordFileConverter> &converters)
{
    std::lock_guard lock(g_mutex);
    g_converters = converters;
}
