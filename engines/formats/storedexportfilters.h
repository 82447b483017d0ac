#pragma once

#include "engines/formats/fileconverters.h"

#include <QList>
#include <optional>

// The office's export filters for text documents, kept in a file between
// runs: reading them from a running office takes hundreds of round trips
// over the bridge, and a start that only builds the format list (or stops at
// a wrong switch) then needs no office at all. The file's name depends on
// what the list comes from: the office, its configuration layers and bundled
// extensions, and the language settings its filter names follow. After an
// upgrade, a new filter package or another language, the office is asked again.
std::optional<QList<WriterExportFilter>> StoredWriterExportFilters();
// Keeps the list for later runs; a list that cannot be kept is asked again.
void StoreWriterExportFilters(const QList<WriterExportFilter> &filters);
