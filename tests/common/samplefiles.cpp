/*
 * Builds the table in memory piece by piece, giving the length of each literal that holds null
 * bytes, which would otherwise end it early.
 */
#include "tests/common/samplefiles.h"

QByteArray DBaseTable()
{
    QByteArray table("\x03\x7e\x0c\x0f", 4);
    table += QByteArray("\x02\x00\x00\x00\x61\x00\x1a\x00", 8) + QByteArray(20, '\0');
    table += QByteArray("NAME\0\0\0\0\0\0\0C\0\0\0\0\x14\0", 18) + QByteArray(14, '\0');
    table += QByteArray("QTY\0\0\0\0\0\0\0\0N\0\0\0\0\x05\0", 18) + QByteArray(14, '\0');
    table += "\r Pineapple               12 Quince                   7\x1a";
    return table;
}
