#pragma once

#include "tests/common/qtprinters.h"

#include <QString>
#include <QStringList>

// What a reader of a PDF meets beyond its look, read with qpdf and pdffonts.
struct PdfStructure
{
    bool readable = false;
    // "title" with two blanks before it per level below the top, in outline order.
    QStringList bookmarks;
    // The URIs of the link annotations, page by page.
    QStringList links;
    QString language;
    // "Title=...", "Author=..." for those of title, author, subject, keywords that are set.
    QStringList information;
    // Each page's rotation in degrees, 0 to 270.
    QList<int> rotations;
    // The fonts pdffonts shows without embedding.
    QStringList unembeddedFonts;
};

PdfStructure ReadPdfStructure(const QString &pdf);

// The words pdftotext reads from a PDF, sorted (a multiset).
QStringList PdfWords(const QString &pdf);

// The first few words one multiset holds more often than the other, each
// marked "-" (only in the first) or "+" (only in the second); empty when equal.
QStringList FirstDifferingWords(const QStringList &sortedBefore, const QStringList &sortedAfter, int count = 8);
