#pragma once

#include "core/interfaces/wordapplication.h"

#include <QList>
#include <optional>

// The file converters of the installed office do not change while the
// process runs: asked once, they are kept for every later format list.
std::optional<QList<WordFileConverter>> CachedFileConverters();
void CacheFileConverters(const QList<WordFileConverter> &converters);
