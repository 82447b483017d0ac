#pragma once

#include <QByteArray>

#include <qpdf/qpdf-c.h>

// pdfwrite (gs 10.00, either interpreter) drops the whole ToUnicode map of
// a Type 1 font when one of its codes stands for more than one character,
// and the font's text then reads back as Latin letters and control
// characters. The office writes its CJK fonts as Type 1 and sets "――" as
// one glyph of them; TrueType fonts keep such codes (ligatures) whole.
// The map's entries of that kind keep their first character (a surrogate
// pair stays whole); the map's bytes come back unchanged when it has none.
QByteArray OneCharacterToUnicode(const QByteArray &toUnicode);

// Mends the map of a Type 1 font of the document that way; true when it changed.
bool MendToUnicodeOf(qpdf_data pdf, qpdf_oh font);
