/*
 * Writes the output format settings as sectioned "name=value" text and reads them back. One table,
 * built by EntriesOf(), binds each setting's name to a field of a settings object and serves both
 * directions, so an entry added there is written and read alike. Reading works on a copy: each
 * line is taken in turn, then the values are checked against each other, then the implied values
 * are settled, and only then does the copy replace the caller's settings. The functions that read
 * or write return an error message, or an empty string on success.
 */
#include "postscript/settings/outputsettingsfile.h"

#include "postscript/settings/outputformatsettings.h"
#include "postscript/settings/settinglimits.h"
#include "support/files/filelib.h"
#include "support/text/listitemvalue.h"
#include "support/translation/translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {
// One line of the file: where it stands, how its value is written, and how a
// value is taken, which answers what was expected when the value is bad.
// Some values do not go with others of the file, as the dialog does not
// offer them together: clash answers, once every line is read, what was
// expected instead; empty when the value fits.
struct SettingEntry
{
    QString section;
    QString name;
    std::function<QString()> write;
    std::function<QString(const QString &value)> take;
    // Stays unset for a setting that fits with all others, so it has to be tested before the call.
    std::function<QString()> clash;
};

QString WholeNumberExpected(NumberRange range)
{
    return Tr("a whole number from %1 to %2").arg(range.minimum).arg(range.maximum);
}

// Blanks around the number are allowed and both limits belong to the range. Empty text, a fraction
// or a number too large for int fails the conversion and gives nothing.
std::optional<int> NumberIn(const QString &value, NumberRange range)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok || number < range.minimum || number > range.maximum)
        return std::nullopt;
    return number;
}

// These overloads let Number() serve text and int fields with the same code. A text field gets the
// number written anew, so " 0150" is stored as "150".
QString TextOf(const QString &text) { return text; }
QString TextOf(int number) { return QString::number(number); }
void Assign(QString &text, int number) { text = QString::number(number); }
void Assign(int &target, int number) { target = number; }

// The entries capture references to the fields of a settings object. That object must outlive the
// table and stay in its place; the table itself may be moved or copied.
class EntryTable
{
public:
    std::vector<SettingEntry> entries;

    // Holds for every entry added until the next call.
    void Section(const QString &section) { m_section = section; }
    // The clash rule of the entry added last.
    void Clash(std::function<QString()> clash) { entries.back().clash = std::move(clash); }

    void Add(const QString &name, std::function<QString()> write, std::function<QString(const QString &)> take)
    {
        // The clash rule is left unset here; Clash() adds it to this entry, so it must be called
        // before the next Add().
        entries.push_back({m_section, name, std::move(write), std::move(take)});
    }

    // A value list: the value of one of its items.
    void Choice(const QString &name, ChoiceList &list)
    {
        Add(name, [&list] { return list.Value(); },
            [&list](const QString &value) {
                // Collects the values while searching; when none matches, the list is complete and
                // serves the error message.
                QStringList values;
                for (int i = 0; i < list.items.size(); ++i) {
                    values << ListItemValue(list.items.at(i));
                    // Case and outer blanks are ignored, but the item's own text is stored, so
                    // "PNG16M" is written back as "png16m".
                    if (values.last().compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
                        list.Choose(i);
                        return QString();
                    }
                }
                return Tr("one of %1").arg(values.join(", "));
            });
    }

    // A number field, kept as text or as a number.
    template <typename Target>
    void Number(const QString &name, Target &target, NumberRange range)
    {
        Add(name, [&target] { return TextOf(target); },
            [&target, range](const QString &value) {
                // The target changes only after the range check, so a bad number leaves the old
                // value.
                const std::optional<int> number = NumberIn(value, range);
                if (!number)
                    return WholeNumberExpected(range);
                Assign(target, *number);
                return QString();
            });
    }

    // Free text, taken verbatim: passwords and patterns may hold blanks.
    void Text(const QString &name, QString &text)
    {
        Add(name, [&text] { return text; },
            [&text](const QString &value) {
                text = value;
                return QString();
            });
    }

    // A word of a vocabulary.
    template <typename Value, std::size_t Count>
    void Word(const QString &name, Value &target, const SettingWords<Value, Count> &words)
    {
        // The word table is held by reference as well, so it has to live as long as the entries.
        Add(name, [&target, &words] { return SettingWord(words, target); },
            [&target, &words](const QString &value) {
                const std::optional<Value> word = SettingValue(words, value);
                if (!word)
                    return Tr("one of %1").arg(SettingWordList(words).join(", "));
                target = *word;
                return QString();
            });
    }

    void Flag(const QString &name, bool &flag)
    {
        Add(name, [&flag] { return flag ? QStringLiteral("true") : QStringLiteral("false"); },
            [&flag](const QString &value) {
                // Other spellings such as 1 or yes are refused.
                const QString word = value.trimmed().toLower();
                if (word != "true" && word != "false")
                    return Tr("true or false");
                flag = word == "true";
                return QString();
            });
    }

    // Leaves its section open, so an entry added right after it belongs to the same page, as
    // BackgroundColor does for PNG and Quality for JPEG.
    void Raster(const QString &section, RasterPageSettings &page)
    {
        Section(section);
        Choice("ColorType", page.colorType);
        Number("Resolution", page.resolution, kImageResolutionRange);
        Text("FileNameFormat", page.pattern);
    }

private:
    QString m_section;
};

// The PNG background list is editable: any six-digit colour is taken, an
// item's when one has that value.
QString TakeBackground(ChoiceList &list, const QString &value)
{
    static const QRegularExpression hexColor(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    const QString color = value.trimmed();
    if (!hexColor.match(color).hasMatch())
        return Tr("six hexadecimal digits such as FFFFFF");
    // The bare colour is stored first and stays when no item has it. The loop then swaps in a
    // matching item's full text: "ff0000" becomes "FF0000=red color", while "123456" stays.
    list.text = color;
    for (int i = 0; i < list.items.size(); ++i) {
        if (ListItemValue(list.items.at(i)).compare(color, Qt::CaseInsensitive) == 0)
            list.Choose(i);
    }
    return QString();
}

// The font list grows with every font picked, as in the dialog.
QString TakeFontName(ChoiceList &list, const QString &value)
{
    const QString name = value.trimmed();
    if (name.isEmpty())
        return Tr("a font name");
    // The comparison is exact, so a name in another case becomes an item of its own. The name must
    // be in the list before it can be chosen by index.
    if (list.items.indexOf(name) < 0)
        list.items << name;
    list.Choose(int(list.items.indexOf(name)));
    return QString();
}

// Builds the table in the order in which the file is written. Entries of one section have to stay
// together, because the writer starts a new heading whenever the section changes.
EntryTable EntriesOf(OutputFormatSettings &s)
{
    EntryTable table;
    table.Raster("PNG", s.png);
    table.Add("BackgroundColor", [&s] { return s.pngBackground.Value(); },
              [&s](const QString &value) { return TakeBackground(s.pngBackground, value); });
    table.Raster("TIFF", s.tiff);
    table.Raster("FAX", s.fax);
    table.Raster("JPEG", s.jpeg);
    table.Number("Quality", s.jpegQuality, kJpegQualityRange);
    table.Raster("BMP", s.bmp);
    table.Raster("PCX", s.pcx);
    table.Raster("PNM", s.pnm);
    table.Raster("PSD", s.psd);

    PdfSettings &pdf = s.pdf;
    table.Section("PDF");
    table.Choice("Optimize", pdf.optimize);
    table.Choice("Compatibility", pdf.compatibility);
    table.Choice("AutoRotation", pdf.autoRotation);
    table.Number("Resolution", pdf.resolution, kPdfResolutionRange);
    table.Flag("EmbedAllFonts", pdf.embedAllFonts);
    table.Choice("PDFA", pdf.pdfa);
    table.Flag("UseSecurity", pdf.useSecurity);
    table.Add("KeyLength", [&pdf] { return pdf.key128 ? QStringLiteral("128") : QStringLiteral("40"); },
              [&pdf](const QString &value) {
                  const QString bits = value.trimmed();
                  if (bits != "40" && bits != "128")
                      return Tr("one of %1").arg("40, 128");
                  // Compatibility is not looked at here, since its line may come later in the
                  // file; the clash rule does that once all lines are read.
                  pdf.key128 = bits == "128";
                  return QString();
              });
    // The dialog offers no 128-bit keys to old compatibility levels; neither does the file.
    table.Clash([&s] {
        return s.pdf.key128 && !s.Key128Available() ? Tr("40 with compatibility %1").arg(s.pdf.compatibility.Value())
                                                    : QString();
    });
    table.Flag("OpenPasswordRequired", pdf.openPasswordEnabled);
    table.Text("OpenPassword", pdf.openPassword);
    table.Flag("ChangePasswordRequired", pdf.changePasswordEnabled);
    table.Text("ChangePassword", pdf.changePassword);
    table.Flag("DisallowPrint", pdf.noPrint);
    table.Flag("DisallowModify", pdf.noModify);
    table.Flag("DisallowCopy", pdf.noCopy);
    table.Flag("DisallowModifyComments", pdf.noModifyComments);
    table.Flag("AllowFillIn", pdf.allowFill);
    table.Flag("AllowScreenReaders", pdf.allowScreenReaders);
    table.Flag("AllowAssembly", pdf.allowAssembly);
    table.Flag("AllowLowResolutionPrint", pdf.allowLowResPrint);

    // The PS page is disabled in the dialog, so its level is not a setting here either.
    table.Section("EPS");
    table.Choice("LanguageLevel", s.epsLanguageLevel);
    table.Section("PXL");
    table.Choice("ColorType", s.pxlDevice);
    table.Choice("CompressMode", s.pxlCompress);
    table.Section("ImageWord");
    table.Number("Resolution", s.imageWordResolution, kImageResolutionRange);

    DirectPdfSettings &direct = s.directPdf;
    table.Section("DirectPDF");
    table.Word("PDFA", direct.pdfa, kPdfaLevelWords);
    table.Flag("Tagged", direct.tagged);
    // Tagged stands before PDFUA in the written file, so the conflict can show only after both are
    // read. The error is then reported for the Tagged line.
    table.Clash([&direct] {
        return direct.pdfua && !direct.tagged ? Tr("true with PDFUA=true: a PDF/UA file is tagged") : QString();
    });
    table.Flag("PDFUA", direct.pdfua);
    table.Flag("ExportBookmarks", direct.exportBookmarks);
    table.Flag("ExportComments", direct.exportComments);
    table.Number("ImageQuality", direct.imageQuality, kImageQualityRange);
    table.Number("MaxImageResolution", direct.maxImageResolution, kMaxImageResolutionRange);
    table.Word("Version", direct.version, kDirectPdfVersionWords);
    // A PDF/A level fixes the version, so a version chosen beside it is refused, not silently
    // dropped.
    table.Clash([&direct] {
        return direct.pdfa != PdfaLevel::None && direct.version != DirectPdfVersion::Default
                   ? Tr("Default with PDFA=%1, which sets the version").arg(PdfaLevelText(direct.pdfa))
                   : QString();
    });

    table.Section("Watermark");
    table.Text("Text", s.watermark.text);
    table.Add("FontName", [&s] { return s.watermark.fontName.text; },
              [&s](const QString &value) { return TakeFontName(s.watermark.fontName, value); });
    table.Number("FontSize", s.watermark.fontSize, kWatermarkFontSizeRange);
    table.Number("FontColor", s.watermark.fontColor, kColorNumberRange);
    return table;
}

QString BadValue(int line, const QString &fileName, const QString &value, const SettingEntry &entry,
                 const QString &expected)
{
    // All texts go into one arg() call, which fills the places in a single pass; with chained
    // calls, a value that contains "%2" would itself be filled in.
    return Tr("Error, bad value \"%1\" for %2 in line %3 of %4, expected %5!")
        .arg(value, '[' + entry.section + "] " + entry.name, QString::number(line), fileName, expected);
}
} // namespace

QString OutputSettingsText(const OutputFormatSettings &settings)
{
    // The table needs fields it may change, so it is bound to a copy, though writing only reads
    // them.
    OutputFormatSettings copy = settings;
    QString text;
    QString section;
    for (const SettingEntry &entry : EntriesOf(copy).entries) {
        if (entry.section != section) {
            section = entry.section;
            // The blank line before a heading is left out for the first section.
            text += (text.isEmpty() ? "[" : "\n[") + section + "]\n";
        }
        text += entry.name + '=' + entry.write() + '\n';
    }
    return text;
}

// Settings that the text does not name keep the value they have in the caller's object. The file
// name is used for messages only.
QString ReadOutputSettingsText(const QString &text, const QString &fileName, OutputFormatSettings &settings)
{
    // Any error returns before this copy is handed over, so a bad file changes nothing.
    OutputFormatSettings result = settings;
    // The entries refer to the fields of result, and the lines taken below point into this vector,
    // so neither may be replaced while reading.
    const std::vector<SettingEntry> entries = EntriesOf(result).entries;
    QString section;
    struct TakenLine
    {
        int number;
        QString value;
        const SettingEntry *entry;
    };
    std::vector<TakenLine> taken;
    const QStringList lines = text.split('\n');
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        QString line = lines.at(index);
        // Only the carriage return of a Windows line end goes; other trailing blanks may belong to
        // a password or pattern.
        if (line.endsWith('\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Comments are whole lines: a ";" or "#" after a value is part of the value.
        if (trimmed.isEmpty() || trimmed.startsWith(';') || trimmed.startsWith('#'))
            continue;
        // Tested before the search for "=", so a line in brackets is a heading even when it
        // contains one. "Text=[Draft]" is a setting, as it does not begin with a bracket.
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            const bool known = std::any_of(entries.begin(), entries.end(), [&section](const SettingEntry &entry) {
                return entry.section.compare(section, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                return Tr("Error, unknown section \"%1\" in line %2 of %3!")
                    .arg(trimmed, QString::number(lineNumber), fileName);
            continue;
        }
        // The first "=" divides the line, so "Text=a=b" sets the text "a=b".
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return Tr("Error, line %1 of %2 is neither a section nor a setting: \"%3\"!")
                .arg(QString::number(lineNumber), fileName, trimmed);
        const QString name = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1);
        // The section has to match too, since names such as Resolution occur in several. Before
        // the first heading the section is empty, and no setting is found.
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const SettingEntry &candidate) {
            return candidate.section.compare(section, Qt::CaseInsensitive) == 0
                   && candidate.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (entry == entries.end())
            return Tr("Error, unknown setting \"%1\" in line %2 of %3!")
                .arg('[' + section + "] " + name, QString::number(lineNumber), fileName);
        // Takes the value at once, so a setting given twice ends with the last value.
        const QString expected = entry->take(value);
        if (!expected.isEmpty())
            return BadValue(lineNumber, fileName, value, *entry, expected);
        // Remembered for the clash check, which needs the line number and value for its message.
        taken.push_back({lineNumber, value, &*entry});
    }
    // Only settings named in the text are checked. KeyLength=128 with Compatibility=1.3 is an
    // error at the KeyLength line, wherever the two stand.
    for (const TakenLine &line : taken) {
        const QString expected = line.entry->clash ? line.entry->clash() : QString();
        if (!expected.isEmpty())
            return BadValue(line.number, fileName, line.value.trimmed(), *line.entry, expected);
    }
    // This conflict may involve values that the text does not name, so its message gives no line.
    if (const QString conflict = result.PdfaSecurityConflict(); !conflict.isEmpty())
        return Tr("Error, %1 in %2!").arg(conflict, fileName);
    // Covers what the clash check passes over: a text that sets just Compatibility=1.3 over
    // settings with a 128-bit key switches the key to 40 bits without an error.
    result.ApplyCompatibilityRule();
    result.directPdf.ApplyImpliedChoices();
    settings = result;
    return QString();
}

QString WriteOutputSettingsFile(const OutputFormatSettings &settings, const QString &path)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing settings file whole.
    QSaveFile file(path);
    // The conditions run in order, and commit() is reached only when opening and writing
    // succeeded. Text mode writes the platform's line ends, which reading accepts.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(OutputSettingsText(settings).toUtf8()) < 0
        || !file.commit())
        return Tr("Error, Can't write output format settings file %1! Error Reason is %2")
            .arg(path, file.errorString());
    return QString();
}

QString ReadOutputSettingsFile(const QString &path, OutputFormatSettings &settings)
{
    const Result<TextFileContent> content = ReadTextFile(path);
    // A file that cannot be read leaves the settings alone, just as one with a bad line does.
    if (!content.Ok())
        return Tr("Error, Can't read output format settings file %1! Error Reason is %2").arg(path, content.error);
    return ReadOutputSettingsText(QString::fromUtf8(content.value.bytes), path, settings);
}
