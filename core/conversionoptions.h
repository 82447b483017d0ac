#pragma once

#include <QString>

// The values of the main window's option controls from which every file's
// options block is built. The window, the command line and watches all fill
// this one state; the block itself is built per file.
struct ConversionOptionsState
{
    QString openPassword;
    QString workbookProtectPassword;
    QString worksheetProtectPassword;
    bool runPluginMacro = false;
    bool pluginSave = false;
    int textDelimitedIndex = -1; // -1: no item selected
    bool appointedSheet = false;
    int appointedSheetNumber = 1;
    bool pagesFromTo = false;
    int pageFrom = 0;
    int pageTo = 0;
};

// Builds the CR LF block of one file's conversion; outputSettingsBlock is the
// output format settings' block of the destination format (may be empty).
QString BuildConversionOptions(const ConversionOptionsState &state, const QString &outputSettingsBlock);

// Value of "key=" whose line is preceded by CR LF; empty when absent or when
// no CR LF closes the value. The first occurrence wins.
QString ReadOptionValue(const QString &block, const QString &key);

// True when CR LF is immediately followed by the flag text (a prefix test).
bool HasOptionFlag(const QString &block, const QString &flag);

// The first line beginning with keyWithEquals, with every occurrence of
// keyWithEquals removed; empty when no line begins with it.
QString ReadOptionLine(const QString &block, const QString &keyWithEquals);
