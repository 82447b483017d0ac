#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What pdfwrite does not carry over from a PDF input by itself: its catalog's
// document language, and its document information (title, author, subject,
// keywords), each value the input's own bytes. Empty for a file that is no
// readable PDF.
struct PdfDocumentFacts
{
    QByteArray language;
    QList<std::pair<QByteArray, QByteArray>> information;

    bool operator==(const PdfDocumentFacts &) const = default;
};

PdfDocumentFacts ReadPdfDocumentFacts(const QString &path);

// The PostScript that a pdfwrite job runs before its input: with every font
// embedded, pdfwrite's list of fonts it never embeds (the 14 standard fonts
// of its default settings) is emptied, which only PostScript can do; the
// input's facts become pdfmarks of the output. Empty for other devices and
// when there is nothing to add.
QByteArray PdfwritePrelude(const QStringList &deviceArguments, const PdfDocumentFacts &facts);
