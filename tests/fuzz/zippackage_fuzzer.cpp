// Property: rewriting a package's content types never loses or changes
// anything else: after a rewrite that reports success every other entry reads
// back byte for byte and the main part has the type asked for; a rewrite that
// fails leaves the file as it was; a damaged package is never rewritten.
// Input: a byte whose lowest bit chooses the input's form and whose next two
// choose one of the main part types the office's exports set; then either the
// package's bytes, or the fields of a package made here: [Content_Types].xml,
// an entry's name and its content.
#include "engines/formats/saveformattable.h"
#include "engines/formats/zippackage.h"
#include "tests/fuzz/fuzzinput.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace {
using Entries = QList<QPair<QByteArray, QByteArray>>;

// Every entry's name and content, or no value when the package cannot be read whole.
std::optional<Entries> ReadEntries(const QByteArray &package)
{
    std::unique_ptr<archive, int (*)(archive *)> reader(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_memory(reader.get(), package.constData(), size_t(package.size())) != ARCHIVE_OK)
        return std::nullopt;
    Entries entries;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        QByteArray content;
        char buffer[4096];
        la_ssize_t read = 0;
        while ((read = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0)
            content.append(buffer, read);
        if (read < 0)
            return std::nullopt;
        entries.append({archive_entry_pathname(entry), content});
    }
    if (status != ARCHIVE_EOF)
        return std::nullopt;
    return entries;
}

QByteArray MakePackage(const Entries &entries)
{
    std::unique_ptr<archive, int (*)(archive *)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    QByteArray package(1 << 20, '\0');
    size_t used = 0;
    archive_write_open_memory(writer.get(), package.data(), size_t(package.size()), &used);
    for (const auto &[name, content] : entries) {
        std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), name.constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), content.size());
        archive_write_header(writer.get(), entry.get());
        archive_write_data(writer.get(), content.constData(), size_t(content.size()));
    }
    archive_write_close(writer.get());
    package.truncate(qsizetype(used));
    return package;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const FuzzFields fields(data + 1, size - 1);
    const char *const types[] = {kDocxMainPartType, kDocmMainPartType, kDotxMainPartType, kDotmMainPartType};
    const QString type = QString::fromLatin1(types[(data[0] >> 1) & 3]);
    QByteArray package = fields.Bytes(0);
    if (data[0] & 1) {
        const QByteArray name = fields.Bytes(1);
        Entries made{{"[Content_Types].xml", fields.Bytes(0)}};
        if (!name.isEmpty() && name != "[Content_Types].xml")
            made.append({name, fields.Bytes(2)});
        package = MakePackage(made);
    }
    const QString path = WriteScratchFile(QStringLiteral("package.docx"), package);
    const std::optional<Entries> before = ReadEntries(package);
    const QString error = SetPackageMainPartType(path, type);
    const QByteArray written = FileBytes(path);
    if (!error.isEmpty()) {
        FUZZ_REQUIRE(written == package, "a failed rewrite changed the file: " + error);
        return 0;
    }
    if (written == package)
        return 0;
    FUZZ_REQUIRE(before.has_value(), "a damaged package was rewritten");
    const std::optional<Entries> after = ReadEntries(written);
    FUZZ_REQUIRE(after.has_value(), "the rewritten package cannot be read");
    FUZZ_REQUIRE(after->size() == before->size(), "the rewrite changed the number of entries");
    for (qsizetype i = 0; i < after->size(); ++i) {
        const auto &[name, content] = after->at(i);
        FUZZ_REQUIRE(name == before->at(i).first, QString::fromUtf8(name));
        if (name == "[Content_Types].xml")
            FUZZ_REQUIRE(MainPartType(content) == type, QString::fromUtf8(content) + " | " + type);
        else
            FUZZ_REQUIRE(content == before->at(i).second, QString::fromUtf8(name));
    }
    return 0;
}
