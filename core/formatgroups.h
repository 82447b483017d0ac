#pragma once

#include <QString>

// How a destination format number is produced.

// -2: a Word document saved with its changes tracked.
inline constexpr int kTrackChangesFormat = -2;

// 103: the office's own PDF export, a converter's save format.
inline constexpr int kDirectPdfFormat = 103;

// Made by Ghostscript from the print file (or from a print-file source):
// -1, -5 to -12 and -15 to -18.
bool IsGhostscriptFormat(int formatNumber);

// -13 and -14: a Word document whose pages are pictures of the printed pages.
bool IsPictureDocumentFormat(int formatNumber);

// Formats that need the printed document: the two groups above.
bool IsPrintFormat(int formatNumber);

// Sources that already are print files: ".ps", ".pdf", ".ps2", ".eps", ".prn".
bool IsPrintFileSource(const QString &path);

// The print files among them that hold PostScript: all but ".pdf".
bool IsPostScriptSource(const QString &path);
