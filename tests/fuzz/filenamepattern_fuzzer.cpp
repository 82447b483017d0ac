// Property: a source's name never takes an output out of its destination
// folder: when a file-name pattern keeps the name of a plain source
// ("a.doc") inside the folder, it keeps every source's name inside. And a "/"
// that the date formatter puts into a name without "/" or quotes in its
// pattern always comes from a regional value, which the formatter reports.
// Input: the pattern, the source's file name, a locale choice, and the
// moment as seconds since 1970.
#include "files/datetimeformat.h"
#include "files/filenamepattern.h"
#include "tests/fuzz/fuzzinput.h"

#include <QDir>

namespace {
const char *const kLocales[] = {"C", "de_DE", "fr_FR", "en_US", "ja_JP", "ar_EG", "fa_IR", "th_TH", "hu_HU"};
const QString kFolder = QStringLiteral("/destination/folder");

bool StaysInside(const QString &name)
{
    return QDir::cleanPath(kFolder + '/' + name).startsWith(kFolder + '/');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFields fields(data, size);
    const QString pattern = fields.Text(0);
    const QString sourceName = fields.Text(1);
    const QLocale locale(QString::fromLatin1(kLocales[fields.Number(2) % std::size(kLocales)]));
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(fields.Text(3).toLongLong() % (400LL * 366 * 86400),
                                                           Qt::UTC);

    bool localeSlash = false;
    const QString formatted = FormatDateTime(pattern, moment, locale, &localeSlash);
    if (!pattern.contains(u'/') && !pattern.contains(u'\'') && !pattern.contains(u'"') && formatted.contains(u'/'))
        FUZZ_REQUIRE(localeSlash, pattern + " -> " + formatted);

    // A source name is one path level: no "/" and not a folder reference.
    if (sourceName.isEmpty() || sourceName.contains(u'/') || sourceName.contains(QChar(0)) || sourceName == "."
        || sourceName == "..")
        return 0;
    const QString plain = ExpandFileNamePattern(pattern, "/sources/a.doc", moment, locale).value;
    if (plain.isEmpty() || !StaysInside(plain))
        return 0;
    const QString name = ExpandFileNamePattern(pattern, "/sources/" + sourceName, moment, locale).value;
    FUZZ_REQUIRE(name.isEmpty() || StaysInside(name), pattern + " with " + sourceName + " -> " + name);
    return 0;
}
