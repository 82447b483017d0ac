#include "files/datetimeformat.h"
#include "tests/files/testlocales.h"

#include <gtest/gtest.h>

namespace {

const QLocale kGermany(QLocale::German, QLocale::Germany);
const QDateTime kAfternoon(QDate(2014, 12, 24), QTime(15, 30, 5, 7)); // a Wednesday
const QDateTime kMorning(QDate(2005, 1, 2), QTime(9, 3, 4, 50));     // a Sunday
const QDateTime kMidnight(QDate(2014, 12, 24), QTime(0, 7, 0));

struct Case
{
    const char *pattern;
    QDateTime moment;
    const char *expected;
};

void ExpectFormats(const Case *begin, const Case *end, const QLocale &locale)
{
    for (const Case *c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->pattern) + " at " + c->moment.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c->pattern), c->moment, locale).toStdString(), c->expected);
    }
}

} // namespace

TEST(FormatDateTime, NumbersAndNames)
{
    const Case cases[] = {
        {"yyyy-mm-dd", kAfternoon, "2014-12-24"},
        {"yy y yyy", kMorning, "05 05 2005"},
        {"d dd m mm", kMorning, "2 02 1 01"},
        {"ddd dddd mmm mmmm", kAfternoon, "Wed Wednesday Dec December"},
        {"aaa aaaa", kMorning, "Sun Sunday"},
        {"DD-MM-YYYY", kAfternoon, "24-12-2014"}, // letters in either case
        {"Dd", kAfternoon, "2424"},                // a run is one character in one case
        {"hh-nn-ss", kMorning, "09-03-04"},
        {"h n s", kMorning, "9 3 4"},
        {"z zz zzz zzzz", kMorning, "50 50 050 050"},
        {"z zz zzz", kAfternoon, "7 07 007"},
        {"e ee eee", kMorning, "5 05 2005"},
        {"g", kAfternoon, "A.D."},
        {"*mmddyy", kAfternoon, "*122414"},
        {"\"dir1\"\\yyyy\\mm\\dd\\*-hh-nn-ss", kAfternoon, "dir1\\2014\\12\\24\\*-15-30-05"},
    };
    ExpectFormats(std::begin(cases), std::end(cases), kUnitedStates);
}

TEST(FormatDateTime, MinutesAfterAnHour)
{
    const Case cases[] = {
        {"hh-mm", kAfternoon, "15-30"},
        {"dd-mm", kAfternoon, "24-12"},
        {"h'x'm", kAfternoon, "15x30"},     // quoted text is no letter
        {"hh dd mm", kAfternoon, "15 24 12"}, // the last letter before it was a d
        {"hmm mm", kAfternoon, "1530 12"},    // only the run right after the h letter
    };
    ExpectFormats(std::begin(cases), std::end(cases), kUnitedStates);
}

TEST(FormatDateTime, TwelveHourClock)
{
    const Case cases[] = {
        {"h am/pm", kAfternoon, "3 pm"},
        {"h AM/PM", kMorning, "9 AM"},
        {"hh Am/pM", kAfternoon, "03 pM"}, // the case written in the pattern
        {"h a/p", kAfternoon, "3 p"},
        {"h A/P", kMorning, "9 A"},
        {"h ampm", kAfternoon, "3 PM"},
        {"am/pm h", kAfternoon, "pm 3"},      // an earlier designator counts too
        {"h 'am/pm' h", kAfternoon, "15 am/pm 15"}, // quoted text does not
        {"h h am/pm", kAfternoon, "15 3 pm"}, // only the first a or h ahead is looked at
        {"h x ab", kAfternoon, "15 x ab"},    // an a that starts no designator is copied
        {"hh am/pm", kMidnight, "12 am"},
        {"hh", kMidnight, "00"},
    };
    ExpectFormats(std::begin(cases), std::end(cases), kUnitedStates);
}

TEST(FormatDateTime, QuotesAndOtherCharacters)
{
    const Case cases[] = {
        {"'dd'", kAfternoon, "dd"},
        {"\"hh\"-hh", kAfternoon, "hh-15"},
        {"'it''s'", kAfternoon, "its"},
        {"x'abc", kAfternoon, "xabc"}, // an unclosed quote runs to the end
        {"*_\\ ()#", kAfternoon, "*_\\ ()#"},
        {"report", kAfternoon, "r14por3:30 PM"}, // words are formatted letter by letter
    };
    ExpectFormats(std::begin(cases), std::end(cases), kUnitedStates);
}

TEST(FormatDateTime, RegionalFormatsAndSeparators)
{
    const Case unitedStates[] = {
        {"mm/dd/yy hh:nn", kAfternoon, "12/24/14 15:30"},
        {"ddddd", kAfternoon, "12/24/14"},
        {"dddddd", kAfternoon, "Wednesday, December 24, 2014"},
        {"t|tt", kAfternoon, "3:30 PM|3:30:05 PM"},
        {"c", kAfternoon, "12/24/14 3:30:05 PM"},
        {"c", QDateTime(QDate(2014, 12, 24), QTime(0, 0)), "12/24/14"},
        {"c", kMidnight, "12/24/14 12:07:00 AM"},
    };
    ExpectFormats(std::begin(unitedStates), std::end(unitedStates), kUnitedStates);
    const Case germany[] = {
        {"dd/mm/yyyy hh:nn", kAfternoon, "24.12.2014 15:30"},
        {"dddd mmmm", kAfternoon, "Mittwoch Dezember"},
        {"tt", kAfternoon, "15:30:05"},
        {"ampm", kAfternoon, "PM"},
    };
    ExpectFormats(std::begin(germany), std::end(germany), kGermany);
}
