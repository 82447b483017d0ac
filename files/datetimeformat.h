#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Formats a date and time by a pattern of specifiers, read left to right;
// letters are recognised in either case and a run of one character is one
// specifier:
//   c          short date, then, unless the time is 00:00:00, a blank and the long time
//   d dd       day of the month (dd with leading zero)
//   ddd dddd   short and long day name
//   ddddd      short date;  dddddd (or more): long date
//   m mm       month (mm with leading zero);  mmm mmmm: short and long month name;
//              an m run whose last letter before it was an h means minutes
//   y yy       two-digit year;  yyy (or more): four-digit year
//   h hh       hour;  n nn: minute;  s ss: second (the doubled forms with leading zero)
//   z zz zzz   millisecond with no, two and three digits at least
//   t tt       short and long time
//   am/pm a/p  "am"/"pm" or "a"/"p" in the case written;  ampm: the regional designator
//   aaa aaaa   short and long day name
//   e ee eee   year of the regional calendar (e without leading zero, eee four digits)
//   g gg       era name
//   / :        the regional date and time separators
//   '...' "..." copied without the quotes (an unclosed quote runs to the end)
// Every other character is copied. An hour is on the 12-hour clock when an
// am/pm, a/p or ampm came before it, or when the first a or h after it
// (outside quotes) begins one of them. Names, formats, separators and
// designators come from the locale. localeSlash, when given, tells whether
// one of those locale values put a "/" into the result.
QString FormatDateTime(const QString &pattern, const QDateTime &dateTime, const QLocale &locale,
                       bool *localeSlash = nullptr);
