#pragma once

#include <QString>

// Writes a web archive (MIME multipart/related, .mht/.mhtml) from an HTML page
// and the files beside it that it refers to by relative name: the pictures
// of the office's HTML export. Empty on success.
QString WriteWebArchive(const QString &htmlPage, const QString &destination);
