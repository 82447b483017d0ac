#pragma once

#include "support/result.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>
#include <QString>
#include <functional>

// The encoding that a file's byte-order mark announces.
enum class TextEncoding { Ansi = 0, Unicode = 1, UnicodeBigEndian = 2, Utf8 = 3 };

struct TextFileContent
{
    TextEncoding encoding = TextEncoding::Ansi;
    QByteArray bytes; // everything after the byte-order mark, unconverted
};

// Copies source over destination. While another process still has the source
// open for writing, waits a second and tries again, until stopRequested
// answers true (then false is returned).
bool CopyFileWithRetry(const QString &source, const QString &destination,
                       const std::function<bool()> &stopRequested);

// True when the file exists and some process has it open for writing.
bool FileInUse(const QString &path);
// The ones among the paths that some process has open for writing.
QSet<QString> FilesInUse(const QStringList &paths);

// Moves a file, also to another file system (copied, then removed), over an
// older file of that name; the system's reason when it failed ("No space
// left on device"), empty on success. A failed copy leaves no file at to.
QString MoveFile(const QString &from, const QString &to);

// True when the path comes from a name that is not valid UTF-8: decoding put
// replacement characters into it, so no file has the path as it reads now
// (a name that truly holds them is a file that exists).
bool HoldsUndecodableName(const QString &path);

// Removes a file that may well be missing, without wording an error that
// nobody reads; false when it is still there.
bool RemoveFileIfPresent(const QString &path);

// Size in bytes; 0 when the file cannot be opened.
qint64 FileSizeOf(const QString &path);

// The desktop's description of the file's type (for example "PDF document").
QString ShellTypeName(const QString &path);

// Reads a whole file and splits off its byte-order mark; the system's reason
// when it cannot.
Result<TextFileContent> ReadTextFile(const QString &path);
