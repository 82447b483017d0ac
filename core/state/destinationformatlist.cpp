/*
 * Builds the list of output formats from the fixed table, filtered by the word processor's
 * version, followed by the converters that can save. Build or MarkFailed sets the list, the
 * selection and the failed flag together. Lookups by number or position leave the selection alone;
 * only ChooseEntry moves it afterwards. Positions are bounds-checked where they are used, so a
 * selection of -1 or one into an empty list is harmless.
 */
#include "core/state/destinationformatlist.h"

#include "core/state/formattable.h"
#include "support/translation/translation.h"

#include <QRegularExpression>

namespace {
// Version 10 meets Above9 but neither Above10 nor From12. An unknown version, -1, meets only Any.
bool Holds(OfficeVersion needed, int version)
{
    switch (needed) {
    case OfficeVersion::From12: return version >= 12;
    case OfficeVersion::Above9: return version > 9;
    case OfficeVersion::Above10: return version > 10;
    case OfficeVersion::Any: break;
    }
    return true;
}

DestinationFormat MakeFormat(const QString &number, const QString &caption, const QString &extension)
{
    return {number + '=' + caption, number, extension};
}
} // namespace

// "7.6.4" gives 7. Digits too large for an int give 0, not -1, because toInt fails.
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
    for (const FormatEntry &fixed : FormatTable()) {
        if (Holds(fixed.version, version))
            m_formats << MakeFormat(QString::number(fixed.number), fixed.caption, fixed.extension);
    }
    // An extension reported as "abc" becomes "(*.abc)" in the caption and ".abc" as the extension.
    for (const ConverterDescription &converter : converters) {
        if (converter.canSave)
            m_formats << MakeFormat(QString::number(converter.saveFormat),
                                    converter.formatName + "(*." + converter.extensions + ")",
                                    '.' + converter.extensions);
    }
    // Falls back to the first entry when the stored number is not found. When a converter repeats
    // a number of the fixed table, the earlier, fixed entry wins.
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

Result<int> DestinationFormatList::PositionOfNumber(const QString &numberText) const
{
    // A list with a single entry accepts any number, even one it does not have. An empty list
    // falls through to the error, even for an empty text.
    if (!m_formats.isEmpty() && (numberText.isEmpty() || m_formats.size() < 2))
        return {0, {}};
    for (int i = 0; i < m_formats.size(); ++i) {
        if (m_formats.at(i).number == numberText)
            return {i, {}};
    }
    return {-1, Tr("Error, File Format %1 do not exist!").arg(numberText)};
}

QString DestinationFormatList::ChooseEntry(int position)
{
    // A position outside the list, such as -1 for no choice, keeps the old selection, whose number
    // is returned.
    if (position >= 0 && position < m_formats.size())
        m_selected = position;
    return SelectedNumber();
}

QString DestinationFormatList::SelectedExtension() const
{
    return FormatExtensionAt(m_selected).value;
}

QString DestinationFormatList::FormatNumberAt(int position) const
{
    return (position >= 0 && position < m_formats.size()) ? m_formats.at(position).number : QString();
}

Result<QString> DestinationFormatList::FormatExtensionAt(int position) const
{
    if (position >= 0 && position < m_formats.size())
        return {m_formats.at(position).extension, {}};
    return Result<QString>::Failure(Tr("Destination file format %1 does not exist!").arg(position));
}

bool DestinationFormatList::FormatSettingVisible() const
{
    bool ok = false;
    // Without a selection the number is empty and toInt yields 0; ok keeps that 0 from passing for
    // a real format.
    const FormatEntry *entry = FormatEntryOf(SelectedNumber().toInt(&ok));
    return ok && entry && entry->device.has_value();
}
