#pragma once

#include "tests/common/documentfixtures.h"

#include <QByteArray>
#include <QString>

// A PostScript program of three pages, each with a line of text naming it
// ("Page one", "Page two", "Page three").
QByteArray ThreePagePostScript();

// A PostScript program with a syntax error.
QByteArray BrokenPostScript();


// A binary PPM page image ("P6") as Ghostscript's ppmraw device writes it.
struct PpmImage
{
    int width = 0;
    int height = 0;
    QByteArray rgb;
};
PpmImage ReadPpm(const QString &path);

// Pure red pixels (the watermark colour): how many lie within a band along
// the diagonal from the lower left to the upper right corner, and how many
// lie elsewhere.
struct RedPixels
{
    int onDiagonal = 0;
    int elsewhere = 0;
};
RedPixels CountRedPixels(const PpmImage &image, double bandFraction);
