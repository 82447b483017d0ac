#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Small documents the program tests convert, each with a word to find in
// what is made from it.
inline const QByteArray kRhubarbRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Quarterly rhubarb report\\par}";
inline const QByteArray kLighthouseHtml = "<html><body><p>Harbour lighthouse notes</p></body></html>";
inline const QByteArray kMeadowText = "Plain meadow text\n";

// A PDF of these objects, numbered from 1 (the first is the catalog), with
// its cross-reference table: a file as a small program of another maker writes it.
QByteArray PdfOfObjects(const QList<QByteArray> &objects);

// The text of a PDF file (pdftotext), empty when it cannot be read.
QString PdfText(const QString &pdf);
// Pages of a PDF file (pdfinfo), opened with the password when one is given; -1 when it is no PDF.
int PdfPageCount(const QString &pdf, const QString &password = QString());
// What file(1) says of a file.
QString FileType(const QString &path);
