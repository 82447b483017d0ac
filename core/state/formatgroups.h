#pragma once

#include <QString>

// How a destination format number is produced, as the format table says.

// 103: the office's own PDF export, a converter's save format.
inline constexpr int kDirectPdfFormat = 103;

// Made by Ghostscript from the print file (or from a print-file source):
// -1, -5 to -12 and -15 to -18.
bool IsGhostscriptFormat(int formatNumber);

// -13 and -14: a Word document whose pages are pictures of the printed pages.
bool IsPictureDocumentFormat(int formatNumber);

// -2: a Word document saved with its changes tracked.
bool IsTrackChangesFormat(int formatNumber);

// Formats that need the printed document: the Ghostscript and picture ones.
bool IsPrintFormat(int formatNumber);

// The save format the office writes a format's document in: a picture
// document's or a tracked one's from the table, else the number itself.
int OfficeSaveFormat(int formatNumber);

// Sources that already are print files: ".ps", ".pdf", ".ps2", ".eps", ".prn".
bool IsPrintFileSource(const QString &path);

// The print files among them that hold PostScript: all but ".pdf".
bool IsPostScriptSource(const QString &path);
