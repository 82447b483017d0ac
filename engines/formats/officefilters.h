#pragma once

#include "engines/bridge/officeconnection.h"
#include "engines/formats/fileconverters.h"

#include <optional>

// The export filters for text documents of a running office; empty error on success.
WordResult<QList<WriterExportFilter>> ReadWriterExportFilters(OfficeConnection &connection);

// FileConverters of the installation, when known without an office: asked
// before in this process, or kept in a file by an earlier run.
std::optional<QList<WordFileConverter>> KnownFileConverters();

// FileConverters of the installation: read from the office when not known,
// then kept for this process and later runs.
WordResult<QList<WordFileConverter>> InstalledFileConverters(OfficeConnection &connection);
