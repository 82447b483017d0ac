#pragma once

#include "core/interfaces/wordapplication.h"
#include "engines/bridge/officeconnection.h"
#include "engines/macros/officescripts.h"

// Documents.Open: loads a file hidden and without questions, and refuses what
// the office can only misread (a lost password, a damaged file read as plain
// text). Empty error on success.
WordResult<LoadedDocument> LoadDocument(OfficeConnection &connection, const QString &path,
                                        const WordOpenOptions &options);

// Documents.Add: a new blank text document.
WordResult<LoadedDocument> NewDocument(OfficeConnection &connection);

// The import filter to force for a source, by extension: HTML opens as a text
// document in print layout, not as a web page. Empty: let the office detect.
QString ForcedImportFilter(const QString &path);
// True when a source with this extension must not be read by a plain-text filter.
bool MustNotLoadAsText(const QString &path);
