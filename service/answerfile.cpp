/*
 * Turns the files a conversion left in a folder into one file to send, and builds the header value
 * that names it. PrepareAnswerFile lists the folder, passes a lone top-level file on as it is, and
 * otherwise has ZipFiles pack everything under relative paths. Whatever lies in the output folder
 * goes into the answer, so the folder must hold one conversion's files and nothing else.
 */
#include "service/answerfile.h"

#include "support/translation/translation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <archive.h>
#include <archive_entry.h>
#include <memory>

namespace {
using ArchivePtr = std::unique_ptr<struct archive, int (*)(struct archive *)>;
using EntryPtr = std::unique_ptr<struct archive_entry, void (*)(struct archive_entry *)>;
constexpr qint64 kCopyChunkBytes = 256 * 1024;

QString WriteError(const QString &path, const QString &reason)
{
    return Tr("Can't write %1: %2").arg(path, reason);
}

// Each file of the folder under its path relative to it.
QString ZipFiles(const QString &folder, const QStringList &relativePaths, const QString &zipPath)
{
    // The deleters release the archive and each entry on every early return below.
    ArchivePtr writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    if (archive_write_open_filename(writer.get(), QFile::encodeName(zipPath).constData()) != ARCHIVE_OK)
        return WriteError(zipPath, QString::fromLocal8Bit(archive_error_string(writer.get())));
    for (const QString &relative : relativePaths) {
        QFile file(QDir(folder).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            return WriteError(zipPath, file.errorString());
        EntryPtr entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname_utf8(entry.get(), relative.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The header goes out before the data and carries the size, so the size has to be set
        // first.
        archive_entry_set_size(entry.get(), file.size());
        archive_entry_set_mtime(entry.get(), QFileInfo(file).lastModified().toSecsSinceEpoch(), 0);
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK)
            return WriteError(zipPath, QString::fromLocal8Bit(archive_error_string(writer.get())));
        while (!file.atEnd()) {
            const QByteArray chunk = file.read(kCopyChunkBytes);
            // atEnd was false, so an empty chunk means a failed read; without this test the loop
            // would not end. An empty file skips the loop and gets a header only.
            if (chunk.isEmpty() || archive_write_data(writer.get(), chunk.constData(), size_t(chunk.size())) != chunk.size())
                return WriteError(zipPath, QString::fromLocal8Bit(archive_error_string(writer.get())));
        }
    }
    // Closing writes the zip's central directory. It is done here because the deleter would drop a
    // failure.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return WriteError(zipPath, QString::fromLocal8Bit(archive_error_string(writer.get())));
    return QString();
}
} // namespace

Result<AnswerFile> PrepareAnswerFile(const QString &outputFolder, const QString &zipFolder, const QString &sourceName)
{
    QStringList written;
    QDirIterator files(outputFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        written << QDir(outputFolder).relativeFilePath(files.next());
    // The iterator promises no order; sorting gives the zip's entries a stable one.
    written.sort();
    if (written.isEmpty())
        return Result<AnswerFile>::Failure(Tr("The conversion wrote no file"));
    // A single file inside a subfolder, such as "images/a.png", is still zipped, which keeps its
    // relative path.
    if (written.size() == 1 && !written.constFirst().contains('/')) {
        const QString name = written.constFirst();
        // Matching by extension needs only the name, so the file is not opened; an unknown
        // extension gives Qt's default type.
        const QString type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
        return {{QDir(outputFolder).filePath(name), name, type}, QString()};
    }
    // Only the last extension goes: "report.v2.docx" gives "report.v2.zip".
    const QString name = QFileInfo(sourceName).completeBaseName() + QStringLiteral(".zip");
    const QString zipPath = QDir(zipFolder).filePath(name);
    if (const QString error = ZipFiles(outputFolder, written, zipPath); !error.isEmpty())
        return Result<AnswerFile>::Failure(error);
    return {{zipPath, name, QStringLiteral("application/zip")}, QString()};
}

QByteArray AttachmentDisposition(const QString &name)
{
    QByteArray fallback;
    // A quote or backslash would disturb the quoted string and a line break the header, so they
    // become "_" like non-ASCII characters. "Zoë.pdf" falls back to "Zo_.pdf", with "Zo%C3%AB.pdf"
    // as the UTF-8 form.
    for (const QChar c : name)
        fallback += (c.unicode() >= 0x20 && c.unicode() < 0x7f && c != '"' && c != '\\') ? char(c.unicode()) : '_';
    return "attachment; filename=\"" + fallback + "\"; filename*=UTF-8''" + QUrl::toPercentEncoding(name);
}
