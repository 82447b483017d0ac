#pragma once

#include "engines/fileconverters.h"
#include "engines/officeconnection.h"

// The export filters for text documents of a running office; empty error on success.
WordResult<QList<WriterExportFilter>> ReadWriterExportFilters(OfficeConnection &connection);

// FileConverters of the installation: read from the office once per process.
WordResult<QList<WordFileConverter>> InstalledFileConverters(OfficeConnection &connection);
