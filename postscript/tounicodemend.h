#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

// pdfwrite (gs 10.00, either interpreter) drops the whole ToUnicode map of
// a Type 1 font when one of its codes stands for more than one character,
// and the font's text then reads back as Latin letters and control
// characters. The office writes its CJK fonts as Type 1 and sets "――" as
// one glyph of them; TrueType fonts keep such codes (ligatures) whole.
// The map's entries of that kind keep their first character (a surrogate
// pair stays whole); the map's bytes come back unchanged when it has none.
QByteArray OneCharacterToUnicode(const QByteArray &toUnicode);

// A private copy of the PDF whose Type 1 fonts' ToUnicode maps are mended
// that way, for pdfwrite to read instead; empty when no map needs it (or the
// file is no PDF that qpdf can read and write unencrypted).
std::unique_ptr<QTemporaryFile> MendedToUnicodePdf(const QString &pdf);
