#pragma once

#include <QByteArray>

// A dBase III table with one character and one number field and two rows,
// "Pineapple 12" and "Quince 7": a source only the converter helper reads.
QByteArray DBaseTable();
