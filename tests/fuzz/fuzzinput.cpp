/*
 * Cuts the fuzzer's bytes into fields and gives the targets one scratch folder, made on first use
 * and kept for later inputs, so what one input writes there can still be present for the next.
 */
#include "tests/fuzz/fuzzinput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// libFuzzer calls this once before the first input: some parsers translate
// their messages or look up MIME types, which want an application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}

FuzzFields::FuzzFields(const uint8_t *data, size_t size)
    : m_fields(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0'))
{
}

QString FuzzFields::Text(int index) const
{
    return QString::fromUtf8(Bytes(index));
}

QByteArray FuzzFields::Bytes(int index) const
{
    // A field past the end is a null array, so a loop can stop on isNull().
    return index < m_fields.size() ? m_fields.at(index) : QByteArray();
}

int FuzzFields::Number(int index) const
{
    const QByteArray field = Bytes(index);
    // The cast keeps byte 0xFF at 255 where a signed char gives -1, so the number modulo an array
    // size is a valid index.
    return field.isEmpty() ? 0 : uint8_t(field.front());
}

QString FuzzScratchFolder()
{
    static const QTemporaryDir folder;
    return folder.path();
}

QString FuzzSourceFolder()
{
    static const QString folder = [] {
        WriteScratchFile(QStringLiteral("a.doc"), "x");
        QDir(FuzzScratchFolder()).mkpath(QStringLiteral("sub"));
        return FuzzScratchFolder();
    }();
    return folder;
}

QString WriteScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = FuzzScratchFolder() + '/' + name;
    QFile file(path);
    // A short write aborts too, so that no target goes on to test half a file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzPropertyBroken("the scratch file can be written", path);
    return path;
}

void FuzzPropertyBroken(const char *property, const QString &detail)
{
    std::fprintf(stderr, "Property broken: %s\n%s\n", property, qUtf8Printable(detail));
    std::abort();
}
