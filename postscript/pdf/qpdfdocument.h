#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <type_traits>

#include <qpdf/qpdf-c.h>

// qpdf's C interface: its C++ headers do not build with clang in C++20.
struct QpdfCleanup
{
    void operator()(qpdf_data pdf) const { qpdf_cleanup(&pdf); }
};
using QpdfDocument = std::unique_ptr<std::remove_pointer_t<qpdf_data>, QpdfCleanup>;

// The PDF read by qpdf, without a password and without searching a damaged
// file object by object (Ghostscript mends what it can); empty for a file
// that is no PDF or that qpdf cannot read so.
QpdfDocument OpenPdf(const QString &path);

// The decoded bytes of a stream of the document; empty when qpdf cannot decode them.
QByteArray PdfStreamBytes(qpdf_data pdf, qpdf_oh stream);
