/*
 * Builds the plain-text help for file name patterns from a fixed table of specifiers. The table
 * keeps the meanings as source strings, and they are translated only while the text is put
 * together, so a call gives the help in the language in force at that moment. The introduction
 * comes first, then one row for each table entry in table order, with a tab between the two
 * columns.
 */
#include "app/gui/widgets/filenamepatternhelp.h"

#include "support/translation/translation.h"

#include <QStringList>

namespace {
struct SpecifierMeaning
{
    // Printed as it stands and not translated, since it is what has to be typed into the pattern.
    const char *specifier;
    const char *meaning;
};

// TR_NOOP only marks a meaning for translation; the lookup is the Tr call in the loop below. A new
// row needs the mark too, or its text would stay out of the translators' catalogue.
const SpecifierMeaning kSpecifiers[] = {
    {"*", TR_NOOP("the file name without file extension")},
    {"\\", TR_NOOP("the directory separator character")},
    {"c", TR_NOOP("the date in the short date format, then the time in the long time format unless it is 00:00:00")},
    {"d", TR_NOOP("day of the month without leading zero (1-31)")},
    {"dd", TR_NOOP("day of the month with leading zero (01-31)")},
    {"ddd", TR_NOOP("short day name")},
    {"dddd", TR_NOOP("long day name")},
    {"ddddd", TR_NOOP("date in the short date format")},
    {"dddddd", TR_NOOP("date in the long date format")},
    {"m", TR_NOOP("month without leading zero (1-12)")},
    {"mm", TR_NOOP("month with leading zero (01-12)")},
    {"mmm", TR_NOOP("short month name")},
    {"mmmm", TR_NOOP("long month name")},
    {"yy", TR_NOOP("year as two digits (00-99)")},
    {"yyyy", TR_NOOP("year as four digits")},
    {"h", TR_NOOP("hour without leading zero (0-23)")},
    {"hh", TR_NOOP("hour with leading zero (00-23)")},
    {"n", TR_NOOP("minute without leading zero (0-59)")},
    {"nn", TR_NOOP("minute with leading zero (00-59)")},
    {"s", TR_NOOP("second without leading zero (0-59)")},
    {"ss", TR_NOOP("second with leading zero (00-59)")},
    {"z", TR_NOOP("millisecond without leading zeros (0-999)")},
    {"zzz", TR_NOOP("millisecond with three digits (000-999)")},
    {"t", TR_NOOP("time in the short time format")},
    {"tt", TR_NOOP("time in the long time format")},
    {"am/pm", TR_NOOP("am before noon, pm from noon on, letter case as written")},
    {"a/p", TR_NOOP("a before noon, p from noon on, letter case as written")},
    {"ampm", TR_NOOP("the regional AM or PM designator")},
    {"/", TR_NOOP("the regional date separator")},
    {":", TR_NOOP("the regional time separator")},
    {"'xx'", TR_NOOP("text in single quotes is copied as it stands")},
    {"\"xx\"", TR_NOOP("text in double quotes is copied as it stands")},
};
} // namespace

QString FileNamePatternHelpText()
{
    // The introduction is translated line by line, so a translation has to keep the same three
    // breaks.
    QStringList lines{Tr("You can use below formats to set the file name with date and time"),
                      Tr("(include day,month,year,hour,minute,second etc), and can use the"),
                      Tr("directory separator character \\ to include directory in file name."),
                      QString(),
                      Tr("The following format specifiers are supported:"),
                      QString(),
                      Tr("Specifier") + '\t' + Tr("means")};
    for (const SpecifierMeaning &entry : kSpecifiers)
        lines << QString::fromUtf8(entry.specifier) + '\t' + Tr(entry.meaning);
    // Line breaks stand only between the lines, so the text ends with the last specifier's row.
    return lines.join('\n');
}
