/*
 * Reads single entries of a zip package with libarchive and replaces one by rewriting the whole
 * package. ReplaceZipEntry copies the entries from the old file into a QSaveFile, which takes the
 * old file's place only on commit, so a failure on the way leaves the package as it was.
 * SetPackageMainPartType builds on this: it reads the content types, edits the override of the
 * main part and writes the entry back. Both return an error text, empty on success.
 */
#include "engines/zippackage.h"

#include "support/translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <archive.h>
#include <archive_entry.h>
#include <memory>
#include <optional>

namespace {

const QString kContentTypesEntry = QStringLiteral("[Content_Types].xml");

using ArchivePtr = std::unique_ptr<archive, int (*)(archive *)>;

// Gives a null pointer when the package does not open; error may be null. The deleter travels with
// the pointer, so the reader is freed on every way out of a caller.
ArchivePtr OpenZip(const QString &path, QString *error)
{
    ArchivePtr reader(archive_read_new(), archive_read_free);
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK) {
        if (error)
            *error = Tr("Can't read the package %1: %2").arg(path, archive_error_string(reader.get()));
        return ArchivePtr(nullptr, archive_read_free);
    }
    return reader;
}

// The whole content of the current entry; a damaged entry (a bad checksum,
// data cut short) gives no value and sets error, so that it is never taken
// for the content.
std::optional<QByteArray> ReadEntryData(archive *reader, const QString &path, QString *error)
{
    QByteArray data;
    char buffer[64 * 1024];
    la_ssize_t size = 0;
    // Zero ends the entry and a negative value reports a problem, so size is signed and tested
    // again after the loop.
    while ((size = archive_read_data(reader, buffer, sizeof buffer)) > 0)
        data.append(buffer, size);
    if (size < 0) {
        if (error)
            *error = Tr("Can't read the package %1: %2").arg(path, archive_error_string(reader));
        return std::nullopt;
    }
    return data;
}

// Whether the entries ended where the package says they end; error names the damage.
bool ReachedEnd(archive *reader, int headerStatus, const QString &path, QString *error)
{
    // The callers' loops stop at the first status other than ARCHIVE_OK; only ARCHIVE_EOF is a
    // proper end, and even a warning counts as damage.
    if (headerStatus == ARCHIVE_EOF)
        return true;
    if (error)
        *error = Tr("Can't read the package %1: %2").arg(path, archive_error_string(reader));
    return false;
}

// <Override PartName="/word/document.xml" ContentType="..."/>, either attribute first.
const QRegularExpression &MainPartOverride()
{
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
    QString error;
    ArchivePtr reader = OpenZip(path, &error);
    if (!reader)
        return error;
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        return Tr("Can't write %1: %2").arg(path, target.errorString());
    ArchivePtr writer(archive_write_new(), archive_write_free);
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
        // The old content of the replaced entry is not read here; the next header call skips it.
        const std::optional<QByteArray> read = isTarget ? content : ReadEntryData(reader.get(), path, &error);
        if (!read)
            return error;
        const QByteArray &data = *read;
        // The clone keeps the entry's name, times and mode. Only the size changes, and it must
        // match the bytes written after the header.
        archive_entry *copy = archive_entry_clone(entry);
        archive_entry_set_size(copy, data.size());
        const bool written = archive_write_header(writer.get(), copy) == ARCHIVE_OK
            && archive_write_data(writer.get(), data.constData(), data.size()) == data.size();
        archive_entry_free(copy);
        if (!written)
            return Tr("Can't write %1: %2").arg(path, archive_error_string(writer.get()));
    }
    if (!ReachedEnd(reader.get(), status, path, &error))
        return error;
    // Without a commit QSaveFile drops its temporary file, so a package lacking the entry stays
    // unchanged.
    if (!replaced)
        return Tr("The package %1 has no %2").arg(path, entryName);
    // Closing writes the zip's central directory, so it must come before the commit, and a failure
    // here must keep the old package in place.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return Tr("Can't write %1: %2").arg(path, archive_error_string(writer.get()));
    return target.commit() ? QString() : Tr("Can't write %1: %2").arg(path, target.errorString());
}

QByteArray ReadZipEntry(const QString &path, const QString &entryName, QString *error)
{
    ArchivePtr reader = OpenZip(path, error);
    if (!reader)
        return {};
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        // The search ends at the first entry of the name; damage in a later entry does not fail
        // the call.
        if (QString::fromUtf8(archive_entry_pathname(entry)) == entryName)
            return ReadEntryData(reader.get(), path, error).value_or(QByteArray());
    }
    if (!ReachedEnd(reader.get(), status, path, error))
        return {};
    if (error)
        *error = Tr("The package %1 has no %2").arg(path, entryName);
    return {};
}

// Finds the override element first and then the ContentType value inside it, so that the type of
// another part is not taken. The result is empty both when there is no such override and when it
// lacks the attribute.
QString MainPartType(const QByteArray &contentTypes)
{
    const QRegularExpressionMatch element = MainPartOverride().match(QString::fromUtf8(contentTypes));
    return element.hasMatch() ? ContentTypeAttribute().match(element.captured()).captured(1) : QString();
}

QString SetPackageMainPartType(const QString &path, const QString &mainPartType)
{
    QString error;
    const QByteArray contentTypes = ReadZipEntry(path, kContentTypesEntry, &error);
    // The error text tells failure from success, since an empty array may also be the content of
    // an empty entry.
    if (!error.isEmpty())
        return error;
    QString text = QString::fromUtf8(contentTypes);
    const QRegularExpressionMatch element = MainPartOverride().match(text);
    if (!element.hasMatch())
        return Tr("The package %1 has no main document part").arg(path);
    if (MainPartType(contentTypes) == mainPartType)
        return {};
    QString override = element.captured();
    const QString attribute = QStringLiteral("ContentType=\"%1\"").arg(mainPartType);
    // An override without the attribute gets one; replacing nothing would report a success that changed nothing.
    if (override.contains(ContentTypeAttribute()))
        override.replace(ContentTypeAttribute(), attribute);
    else
        override.insert(QStringLiteral("<Override").size(), ' ' + attribute);
    // The offsets are those of the match in text, which must stay unedited until here; only that
    // one element changes.
    text.replace(element.capturedStart(), element.capturedLength(), override);
    // In a malformed override a quoted value can swallow the part's name: no success without the type in place.
    if (MainPartType(text.toUtf8()) != mainPartType)
        return Tr("Can't set the type of the main document part of %1").arg(path);
    return ReplaceZipEntry(path, kContentTypesEntry, text.toUtf8());
}
