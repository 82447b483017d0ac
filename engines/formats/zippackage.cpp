/*
 * Reads and rewrites single entries of zip packages through libarchive. SetPackageMainPartType
 * reads the content types entry, edits one element of its text and hands the result to
 * ReplaceZipEntry. That function copies the package entry by entry into a temporary file, which
 * takes the original's place only at the final commit. An error on the way returns before that
 * commit and leaves the package untouched.
 */
#include "engines/formats/zippackage.h"

#include "support/translation/translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace {

const QString kContentTypesEntry = QStringLiteral("[Content_Types].xml");

struct ReaderFree
{
    void operator()(archive *reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ReaderFree>;

QString ReadError(archive *reader, const QString &path)
{
    return Tr("Can't read the package %1: %2").arg(path, archive_error_string(reader));
}

// On failure the message is taken from the reader while it still exists; on success the caller
// owns the open reader, placed before the first entry.
Result<ArchiveReader> OpenZip(const QString &path)
{
    ArchiveReader reader(archive_read_new());
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK)
        return Result<ArchiveReader>::Failure(ReadError(reader.get(), path));
    return {std::move(reader), {}};
}

// The whole content of the current entry; a damaged entry (a bad checksum,
// data cut short) is an error, so that it is never taken for the content.
Result<QByteArray> ReadEntryData(archive *reader, const QString &path)
{
    QByteArray data;
    char buffer[64 * 1024];
    la_ssize_t size = 0;
    while ((size = archive_read_data(reader, buffer, sizeof buffer)) > 0)
        data.append(buffer, size);
    if (size < 0)
        return Result<QByteArray>::Failure(ReadError(reader, path));
    return {data, {}};
}

// The damage when the entries did not end where the package says they end.
QString EndError(archive *reader, int headerStatus, const QString &path)
{
    // The callers' loops stop at any status but ARCHIVE_OK, a warning included, so the end of the
    // package has to be told from damage here.
    return headerStatus == ARCHIVE_EOF ? QString() : ReadError(reader, path);
}

// <Override PartName="/word/document.xml" ContentType="..."/>, either attribute first.
const QRegularExpression &MainPartOverride()
{
    // The element ends at the first ">", so the match cannot run on into the next override.
    static const QRegularExpression pattern(
        QStringLiteral(R"(<Override\s[^>]*PartName="/word/document\.xml"[^>]*/?>)"));
    return pattern;
}

const QRegularExpression &ContentTypeAttribute()
{
    static const QRegularExpression pattern(QStringLiteral(R"re(ContentType="([^"]*)")re"));
    return pattern;
}

} // namespace

QString ReplaceZipEntry(const QString &path, const QString &entryName, const QByteArray &content)
{
    Result<ArchiveReader> opened = OpenZip(path);
    if (!opened.Ok())
        return opened.error;
    const ArchiveReader reader = std::move(opened.value);
    // Writes to a temporary file beside the package, so the reader can go on reading the old one
    // from the same path.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return Tr("Can't write %1: %2").arg(path, target.errorString());
    // Declared after target so that it is freed first: freeing a writer can still write to the
    // file handle, which must be open then.
    const std::unique_ptr<archive, int (*)(archive *)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    archive_write_set_options(writer.get(), "zip:compression=deflate");
    if (archive_write_open_fd(writer.get(), target.handle()) != ARCHIVE_OK)
        return Tr("Can't write %1: %2").arg(path, archive_error_string(writer.get()));
    archive_entry *entry = nullptr;
    bool replaced = false;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const bool isTarget = QString::fromUtf8(archive_entry_pathname(entry)) == entryName;
        replaced = replaced || isTarget;
        // The old data of the replaced entry is not read, so damage in it does not stop the
        // replacement.
        const Result<QByteArray> read = isTarget ? Result<QByteArray>{content, {}} : ReadEntryData(reader.get(), path);
        if (!read.Ok())
            return read.error;
        const QByteArray &data = read.value;
        archive_entry *copy = archive_entry_clone(entry);
        // The header must carry the new length: when an entry of 1300 bytes gets 1350, the old
        // size would cut the data short and the count below would not match.
        archive_entry_set_size(copy, data.size());
        const bool written = archive_write_header(writer.get(), copy) == ARCHIVE_OK
            && archive_write_data(writer.get(), data.constData(), data.size()) == data.size();
        archive_entry_free(copy);
        if (!written)
            return Tr("Can't write %1: %2").arg(path, archive_error_string(writer.get()));
    }
    if (const QString error = EndError(reader.get(), status, path); !error.isEmpty())
        return error;
    // Without this check a misspelt entry name would rewrite the package unchanged and report
    // success.
    if (!replaced)
        return Tr("The package %1 has no %2").arg(path, entryName);
    // Closing writes the zip's central directory, so it has to succeed before the commit; a
    // package without it is incomplete.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return Tr("Can't write %1: %2").arg(path, archive_error_string(writer.get()));
    return target.commit() ? QString() : Tr("Can't write %1: %2").arg(path, target.errorString());
}

Result<QByteArray> ReadZipEntry(const QString &path, const QString &entryName)
{
    const Result<ArchiveReader> reader = OpenZip(path);
    if (!reader.Ok())
        return Result<QByteArray>::Failure(reader.error);
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.value.get(), &entry)) == ARCHIVE_OK) {
        // Returns at the first match, so damage in later entries goes unnoticed here, while
        // ReplaceZipEntry reads them all.
        if (QString::fromUtf8(archive_entry_pathname(entry)) == entryName)
            return ReadEntryData(reader.value.get(), path);
    }
    if (const QString error = EndError(reader.value.get(), status, path); !error.isEmpty())
        return Result<QByteArray>::Failure(error);
    return Result<QByteArray>::Failure(Tr("The package %1 has no %2").arg(path, entryName));
}

QString MainPartType(const QByteArray &contentTypes)
{
    // Empty both when there is no override for the part and when the override has no content type;
    // SetPackageMainPartType tells the two apart by matching the element itself.
    const QRegularExpressionMatch element = MainPartOverride().match(QString::fromUtf8(contentTypes));
    return element.hasMatch() ? ContentTypeAttribute().match(element.captured()).captured(1) : QString();
}

QString SetPackageMainPartType(const QString &path, const QString &mainPartType)
{
    const Result<QByteArray> read = ReadZipEntry(path, kContentTypesEntry);
    if (!read.Ok())
        return read.error;
    const QByteArray &contentTypes = read.value;
    QString text = QString::fromUtf8(contentTypes);
    const QRegularExpressionMatch element = MainPartOverride().match(text);
    if (!element.hasMatch())
        return Tr("The package %1 has no main document part").arg(path);
    // A package that already has the type is not rewritten, so its file keeps its bytes and time.
    if (MainPartType(contentTypes) == mainPartType)
        return {};
    QString override = element.captured();
    const QString attribute = QStringLiteral("ContentType=\"%1\"").arg(mainPartType);
    // An override without the attribute gets one; replacing nothing would report a success that changed nothing.
    if (override.contains(ContentTypeAttribute()))
        override.replace(ContentTypeAttribute(), attribute);
    else
        override.insert(QStringLiteral("<Override").size(), ' ' + attribute);
    // Replaced by position, so just this element changes, even where the same text occurs
    // elsewhere.
    text.replace(element.capturedStart(), element.capturedLength(), override);
    // In a malformed override a quoted value can swallow the part's name: no success without the type in place.
    if (MainPartType(text.toUtf8()) != mainPartType)
        return Tr("Can't set the type of the main document part of %1").arg(path);
    return ReplaceZipEntry(path, kContentTypesEntry, text.toUtf8());
}
