#pragma once

#include <QString>

class WordDocument;

// The user's macro module: "plugin.bas" in the program folder, a LibreOffice
// Basic module with the Subs BeforeConversion and AfterConversion.
inline constexpr char kPluginModuleName[] = "plugin.bas";

// The module's full path in a program folder ending in "/".
QString PluginModulePath(const QString &programDir);

// Imports the module into the document and runs BeforeConversion (or
// AfterConversion) in it. A missing module file, a failed import and a macro
// that is missing, does not compile or stops with a run-time error all give
// an error text; empty on success.
QString RunBeforeConversion(WordDocument &document, const QString &modulePath);
QString RunAfterConversion(WordDocument &document, const QString &modulePath);
