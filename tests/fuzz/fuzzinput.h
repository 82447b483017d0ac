#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the input cut into fields, a scratch folder,
// and the one way a target reports that its property does not hold.

// The input as UTF-8 text cut at every NUL: field i, or empty when the input
// has fewer fields.
class FuzzFields
{
public:
    FuzzFields(const uint8_t *data, size_t size);
    QString Text(int index) const;
    QByteArray Bytes(int index) const;
    // A small number taken from the field's first byte (0 when empty).
    int Number(int index) const;

private:
    QList<QByteArray> m_fields;
};

// A folder of this fuzz run, removed when the run ends.
QString FuzzScratchFolder();

// The scratch folder holding a file "a.doc" and a folder "sub", for parsers
// that tell existing files and folders from masks.
QString FuzzSourceFolder();

// Writes bytes into a file of the scratch folder and returns its path.
QString WriteScratchFile(const QString &name, const QByteArray &bytes);

// Prints what broke the property and aborts, so that libFuzzer keeps the input.
[[noreturn]] void FuzzPropertyBroken(const char *property, const QString &detail);

#define FUZZ_REQUIRE(condition, detail)                                                                           \
    do {                                                                                                           \
        if (!(condition))                                                                                          \
            FuzzPropertyBroken(#condition, detail);                                                                \
    } while (false)
