#pragma once

#include <QString>
#include <QStringList>

// The version the program prints for "--version" ("10.00.0"), asked once per
// program and kept for the process's life; empty when it gave no answer.
QString GhostscriptVersion(const QString &program);

// The switches a Ghostscript of this version needs before the device's own:
// 10.00's new PDF interpreter (its default) damages the text layer of office
// PDFs (ligatures read back as CJK letters, accents doubled) and drops a PDF's
// bookmarks, so a PDF it writes comes from its former interpreter, which it
// still has. Page images, which hold no text, keep the new one.
QStringList GhostscriptVersionArguments(const QString &version, const QStringList &deviceArguments);
