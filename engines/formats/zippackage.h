#pragma once

#include "support/result.h"

#include <QByteArray>
#include <QString>

// Small operations on zip packages (Office Open XML files).

// The content of one entry, or why it could not be read.
Result<QByteArray> ReadZipEntry(const QString &path, const QString &entryName);

// Replaces the content of one entry (which must exist); the other entries are
// copied as they are. Empty on success.
QString ReplaceZipEntry(const QString &path, const QString &entryName, const QByteArray &content);

// Gives the package's main document part (/word/document.xml) the content
// type mainPartType in [Content_Types].xml; the file is replaced only when
// the type differs. Empty on success.
QString SetPackageMainPartType(const QString &path, const QString &mainPartType);

// The content type that [Content_Types].xml gives to /word/document.xml.
QString MainPartType(const QByteArray &contentTypes);
