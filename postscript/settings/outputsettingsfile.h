#pragma once

#include <QString>

class OutputFormatSettings;

// The output format settings as a text file of "[Page]" sections and
// "Name=value" lines, so that a command-line run can use what a user set in
// the dialog ("Save as...") or wrote by hand. Lines starting with ";" or "#"
// and blank lines are ignored; a setting the file leaves out keeps its value.

// Every setting the dialog edits, one line each.
QString OutputSettingsText(const OutputFormatSettings &settings);

// Reads the text into the settings. On the first bad line, returns one error
// line naming the line, its value and what was expected, and leaves the
// settings untouched; empty on success. The derived texts are not recomputed.
QString ReadOutputSettingsText(const QString &text, const QString &fileName, OutputFormatSettings &settings);

// The same for files; error texts name the file.
QString WriteOutputSettingsFile(const OutputFormatSettings &settings, const QString &path);
QString ReadOutputSettingsFile(const QString &path, OutputFormatSettings &settings);
