#pragma once

#include "support/result.h"

#include <QList>
#include <QString>

// One destination format: "number=caption" as shown and stored by watches,
// the number as text (possibly negative) and the extension with its dot.
struct DestinationFormat
{
    QString displayText;
    QString number;
    QString extension;
};

// A file converter as the word processor reports it.
struct ConverterDescription
{
    int saveFormat = 0;
    QString formatName;
    QString extensions; // without the dot, as reported
    bool canSave = true;
};

// The program's vocabulary of output formats and the one selected for the
// manual list. Built once per process from the word processor's version and
// converters; every route names a format by its number.
class DestinationFormatList
{
public:
    // The major version: the first run of decimal digits, -1 when none.
    static int MajorVersion(const QString &versionText);

    // Fills the list; storedNumber is the saved "Manual Destination File
    // Format" (the first entry is selected when no entry has it).
    void Build(const QString &versionText, const QList<ConverterDescription> &converters, const QString &storedNumber);
    // The word processor could not be reached for the reason given: the list
    // stays empty. Returns the error line, which names the reason.
    QString MarkFailed(const QString &reason);

    bool FormatListFailed() const { return m_failed; }
    bool IsEmpty() const { return m_formats.isEmpty(); }
    int Count() const { return int(m_formats.size()); }
    const QList<DestinationFormat> &Formats() const { return m_formats; }

    // The position of the first entry with exactly this number; an empty
    // text, or a list of fewer than two entries, gives the first entry. The
    // error "Error, File Format %1 do not exist!" when no entry has it.
    // Changes no selection: every route looks its format up here, only the
    // window's own choice is the selection.
    Result<int> PositionOfNumber(const QString &numberText) const;
    // The window's user picked an entry; returns the number to store.
    QString ChooseEntry(int position);

    int SelectedPosition() const { return m_selected; }
    QString SelectedNumber() const { return FormatNumberAt(m_selected); }
    QString SelectedExtension() const;

    QString FormatNumberAt(int position) const;
    // An error for a position outside the list.
    Result<QString> FormatExtensionAt(int position) const;

    // The "Format Setting" button applies to the formats made by Ghostscript.
    bool FormatSettingVisible() const;
    // The destination row is hidden when there is nothing to choose.
    bool DestinationRowVisible() const { return m_formats.size() >= 2; }

private:
    QList<DestinationFormat> m_formats;
    int m_selected = -1;
    bool m_failed = false;
};
