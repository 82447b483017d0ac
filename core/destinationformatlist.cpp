/*
 * Builds the list of destination formats to choose from and keeps one of them selected. Build
 * fills it from a fixed table, filtered by the word processor's version, and then from the
 * converters that can save; MarkFailed empties it instead. A stored choice is found again by its
 * number text, other lookups go by position, so a position holds only until the next Build or
 * MarkFailed. After MarkFailed the selection is -1, which the range checks turn into empty texts.
 */
#include "core/destinationformatlist.h"

#include "support/translation.h"

#include <QRegularExpression>

namespace {
enum class Condition { Always, Version12, VersionAbove9, VersionAbove10 };

struct FixedFormat
{
    int number;
    const char *caption;
    const char *extension;
    Condition condition;
};

// Order matters: positions in the built list follow it, and its first entry is the default
// selection. Numbers may repeat, as 8 does for .htm and .html; a search by number stops at the
// first match, so 8 finds .htm.
const FixedFormat kFixedFormats[] = {
    {-13, "Readonly Picture MS Word DOC Files(*.doc)", ".doc", Condition::Always},
    {-14, "Readonly Picture MS Word 2007/2010 DOCX Files(*.docx)", ".docx", Condition::Always},
    {-1, "PDF Files(*.pdf)", ".pdf", Condition::Always},
    {-5, "PS Files(*.ps)", ".ps", Condition::Always},
    {-15, "PS2 Files(*.ps)", ".ps", Condition::Always},
    {-16, "EPS Files(*.eps)", ".eps", Condition::Always},
    {-18, "PXL Files(*.pxl)", ".pxl", Condition::Always},
    {-6, "PNG Files(*.png)", ".png", Condition::Always},
    {-7, "JPG Files(*.jpg)", ".jpg", Condition::Always},
    {-8, "BMP Files(*.bmp)", ".bmp", Condition::Always},
    {-9, "PNM Files(*.pnm)", ".pnm", Condition::Always},
    {-10, "TIFF Files(*.tif)", ".tif", Condition::Always},
    {-17, "FAX Files(*.tif)", ".tif", Condition::Always},
    {-11, "PCX Files(*.pcx)", ".pcx", Condition::Always},
    {-12, "PSD Files(*.psd)", ".psd", Condition::Always},
    {12, "Microsoft Word 2007 Documents(*.docx)", ".docx", Condition::Version12},
    {13, "Microsoft Word 2007 Macro Enabled Documents(*.docm)", ".docm", Condition::Version12},
    {14, "Microsoft Word 2007 Template(*.dotx)", ".dotx", Condition::Version12},
    {15, "Microsoft Word 2007 Macro Enabled Template(*.dotm)", ".dotm", Condition::Version12},
    {0, "Microsoft Word 97-2003 Documents(*.doc)", ".doc", Condition::Always},
    {-2, "Microsoft Word 97-2003 Documents having track changes set(*.doc)", ".doc", Condition::Always},
    {1, "Microsoft Word 97-2003 Documents Templete(*.dot)", ".dot", Condition::Always},
    {8, "Html Files(*.htm)", ".htm", Condition::Always},
    {8, "Html Files(*.html)", ".html", Condition::Always},
    {9, "Web Archive(*.mht)", ".mht", Condition::VersionAbove9},
    {9, "Web Archive(*.mhtml)", ".mhtml", Condition::VersionAbove9},
    {10, "Html Files without Office Tags(*.htm)", ".htm", Condition::VersionAbove9},
    {10, "Html Files without Office Tags(*.html)", ".html", Condition::VersionAbove9},
    {11, "Word XML Document(*.xml)", ".xml", Condition::VersionAbove10},
    {6, "Rtf Files(*.rtf)", ".rtf", Condition::Always},
    {2, "Text only(*.txt)", ".txt", Condition::Always},
    {3, "Text only with Line Breaks(*.txt)", ".txt", Condition::Always},
    {4, "Ms-Dos Text(*.txt)", ".txt", Condition::Always},
    {5, "Ms-Dos Text with line breaks(*.txt)", ".txt", Condition::Always},
    {7, "Unicode Text(*.txt)", ".txt", Condition::Always},
    {7, "Encoded Text(*.txt)", ".txt", Condition::Always},
};

// An unknown version arrives as -1 and fails each numeric test, which leaves just the Always
// formats. Version 10 passes VersionAbove9 but not VersionAbove10, so it gets formats 9 and 10 but
// not 11.
bool Holds(Condition condition, int version)
{
    switch (condition) {
    case Condition::Version12: return version >= 12;
    case Condition::VersionAbove9: return version > 9;
    case Condition::VersionAbove10: return version > 10;
    case Condition::Always: break;
    }
    return true;
}

DestinationFormat MakeFormat(const QString &number, const QString &caption, const QString &extension)
{
    return {number + '=' + caption, number, extension};
}
} // namespace

int DestinationFormatList::MajorVersion(const QString &versionText)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = digits.match(versionText);
    return match.hasMatch() ? match.captured().toInt() : -1;
}

void DestinationFormatList::Build(const QString &versionText, const QList<ConverterDescription> &converters,
                                  const QString &storedNumber)
{
    const int version = MajorVersion(versionText);
    m_formats.clear();
    for (const FixedFormat &fixed : kFixedFormats) {
        if (Holds(fixed.condition, version))
            m_formats << MakeFormat(QString::number(fixed.number), fixed.caption, fixed.extension);
    }
    for (const ConverterDescription &converter : converters) {
        // Converters that can only read are left out. The others follow the fixed formats, so a
        // fixed format wins if a converter has the same number.
        if (converter.canSave)
            m_formats << MakeFormat(QString::number(converter.saveFormat),
                                    converter.formatName + "(*." + converter.extensions + ")",
                                    '.' + converter.extensions);
    }
    // The first entry stays selected when the stored number is empty or not offered for this
    // version. The Always entries keep the list from being empty, so 0 is a valid position here.
    m_selected = 0;
    for (int i = 0; i < m_formats.size(); ++i) {
        if (m_formats.at(i).number == storedNumber) {
            m_selected = i;
            break;
        }
    }
    m_failed = false;
}

QString DestinationFormatList::MarkFailed(const QString &reason)
{
    m_formats.clear();
    m_selected = -1;
    m_failed = true;
    return Tr("Error, LibreOffice Writer could not give its formats, so that the product can not work: %1")
        .arg(reason);
}

// With an empty number or fewer than two entries nothing is searched: the answer is 0, or -1 for
// an empty list, and errorText stays untouched. It is written only when a search finds no match.
int DestinationFormatList::PositionOfNumber(const QString &numberText, QString *errorText) const
{
    if (numberText.isEmpty() || m_formats.size() < 2)
        return m_formats.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_formats.size(); ++i) {
        if (m_formats.at(i).number == numberText)
            return i;
    }
    if (errorText)
        *errorText = Tr("Error, File Format %1 do not exist!").arg(numberText);
    return -1;
}

// A position out of range leaves the selection unchanged, so callers should use the returned
// number rather than assume their choice was taken.
QString DestinationFormatList::ChooseEntry(int position)
{
    if (position >= 0 && position < m_formats.size())
        m_selected = position;
    return SelectedNumber();
}

QString DestinationFormatList::SelectedExtension() const
{
    return FormatExtensionAt(m_selected);
}

QString DestinationFormatList::FormatNumberAt(int position) const
{
    return (position >= 0 && position < m_formats.size()) ? m_formats.at(position).number : QString();
}

QString DestinationFormatList::FormatExtensionAt(int position, QString *errorText) const
{
    if (position >= 0 && position < m_formats.size())
        return m_formats.at(position).extension;
    if (errorText)
        *errorText = Tr("Destination file format %1 does not exist!").arg(position);
    return QString();
}

// An empty number fails toInt and gives false. The range takes in the picture documents -13 and
// -14, while -2 and the numbers from 0 up give false.
bool DestinationFormatList::FormatSettingVisible() const
{
    bool ok = false;
    const int number = SelectedNumber().toInt(&ok);
    return ok && ((number >= -18 && number <= -5) || number == -1);
}
