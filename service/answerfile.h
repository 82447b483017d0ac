#pragma once

#include "support/result.h"

#include <QString>

// The file a service request is answered with: what its conversion wrote,
// or a zip of it when that is several files (page images, EPS pages, HTML
// with its pictures).
struct AnswerFile
{
    QString path;
    // The name the client is told (Content-Disposition).
    QString name;
    QString contentType;
};

// outputFolder holds what the conversion wrote; a zip is made in zipFolder,
// named after the source's name without its extension.
Result<AnswerFile> PrepareAnswerFile(const QString &outputFolder, const QString &zipFolder, const QString &sourceName);

// A Content-Disposition value for the name: an ASCII fallback and the
// UTF-8 name (RFC 6266).
QByteArray AttachmentDisposition(const QString &name);
