#pragma once

#include <QString>

// dBase and Lotus sheets reach the word processor as HTML made by the helper
// program "wordcnv" beside the program, which reads them with the office's
// spreadsheet import.
inline constexpr char kConverterHelperName[] = "wordcnv";

// ".dbf" and ".wk1" to ".wk4" sources, in any letter case.
bool NeedsConverterHelper(const QString &source);

// The helper's HTML file for a source: the source's name with the extension
// ".htm", in the given folder (ending in "/").
QString ConverterHelperHtmlPath(const QString &folder, const QString &source);

// Runs the helper with the source, the HTML file and the names of its import
// and export converters, within timeoutSeconds. Returns an error text, empty
// when the HTML file was written.
QString ConverterHelper(const QString &helperProgram, const QString &source, const QString &htmlPath,
                        int timeoutSeconds);
