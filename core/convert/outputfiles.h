#pragma once

#include "core/state/conversionoptions.h"

#include <QString>

// The output path Ghostscript is given: with a page pattern, the pattern
// replaces the extension of the file name (or is appended when it has none).
QString PatternOutputPath(const QString &output, const QString &pagePattern);

// The "-sOutputFile=" path: "%" doubled so that Ghostscript writes it
// literally, then the page pattern (whose "%" stays single) in place of the
// extension.
QString GhostscriptOutputPath(const QString &output, const QString &pagePattern);

// Fills a page-file name the way Ghostscript does: "%%" is a "%", and a
// "%d" conversion (with flags and width, such as "%02d") takes the page
// number. Anything else is copied, so no text can act as a format.
QString FormatPageNumber(const QString &pattern, int page);

// The file that proves an output was written: the output itself, or with a
// page pattern the file of page 1.
QString FirstOutputFile(const QString &output, const QString &pagePattern);

// An EPS file holds one page, so an EPS run without a page pattern numbers
// its files as page images are ("-%02d.eps"); a document of one page then
// keeps the plain name. Empty for other devices and when the settings give a
// pattern.
QString EpsPagePattern(const QString &destination, const GhostscriptOutput &settings);

// The file a conversion really writes for a destination: the office cannot
// take brackets in a name, so they become parentheses.
QString WrittenDestination(const QString &destination);
