#pragma once

#include <QList>
#include <QSize>
#include <QString>

// The marks of an archival or accessible PDF and what its export settings
// change, read with qpdf --json and pdfinfo -meta.
struct PdfMarks
{
    bool readable = false;
    QString version; // of the header, "1.6"
    // From the XMP metadata; empty when absent.
    QString pdfaPart;
    QString pdfaConformance;
    QString pdfuaPart;
    QString xmpTitle;
    bool outputIntent = false;
    bool marked = false; // /MarkInfo /Marked true
    bool structureTree = false;
    QString language; // /Lang of the catalog
    bool displayDocTitle = false;
    int comments = 0; // /Text annotations
    QList<QSize> pictures; // the pixel sizes of the image objects
};

PdfMarks ReadPdfMarks(const QString &pdf);
