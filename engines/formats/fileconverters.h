#pragma once

#include "core/interfaces/wordapplication.h"

#include <QList>
#include <QString>

// An export filter of the office for text documents.
struct WriterExportFilter
{
    QString name;      // "writer8"
    QString uiName;    // "ODF Text Document"
    QString extension; // "odt"
};

// The file converters offered beside Word's own formats: the installed
// filters of a fixed table, each with the table's save-format number, so a
// number means the same format on every run and every machine.
QList<WordFileConverter> FileConvertersFrom(const QList<WriterExportFilter> &installed);

// The filter of a converter's save-format number; empty when none has it.
QString ConverterFilterName(int saveFormat);
