/*
 * Expands a date pattern in a single pass from left to right. Format reads one character,
 * upper-cases it to choose the specifier, and the case or its helper consumes the rest of that
 * specifier by moving the shared read position, then appends to the shared output. Two things
 * reach beyond a single specifier: an h makes a following m run mean minutes, and a designator
 * puts the hours after it on the 12-hour clock, while hours before it find it by looking ahead. A
 * formatter serves one call, since position, output and flags are not reset.
 */
#include "files/datetimeformat.h"

#include "files/asciicase.h"
#include "support/translation/translation.h"

#include <QScopeGuard>

namespace {

bool IsQuote(QChar c)
{
    return c == u'\'' || c == u'"';
}

bool StartsWithCaseless(QStringView text, qsizetype at, QLatin1String what)
{
    return text.mid(at).startsWith(what, Qt::CaseInsensitive);
}

// The first separator character of a locale's format, e.g. "/" of "M/d/yy".
QChar FormatSeparator(const QString &format, QChar fallback)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !c.isLetterOrNumber() && !c.isSpace())
            return c;
    }
    return fallback;
}

// The long time format without its time-zone part: a file name, like a
// time shown in a list, wants the wall-clock time only.
QString LongTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        // Quote marks are kept, so that quoted text, a quoted t included, is still literal when
        // the time is formatted.
        if (quoted || c != u't')
            result.append(c);
    }
    return result.trimmed();
}

class DateTimeFormatter
{
public:
    DateTimeFormatter(const QString &pattern, const QDateTime &dateTime, const QLocale &locale)
        : m_pattern(pattern)
        , m_date(dateTime.date())
        , m_time(dateTime.time())
        , m_locale(locale)
    {
    }

    QString Format();
    // Whether a locale value (a separator, a date) put a "/" into the result.
    bool LocaleSlash() const { return m_localeSlash; }

private:
    qsizetype RunLength(QChar starter);
    void AppendNumber(int value, int minimumDigits);
    void AppendHour(int count);
    void AppendDesignatorOrDayName(QChar starter);
    void AppendQuoted(QChar quote);
    bool TwelveHourSpecifierFollows() const;
    QString ShortDate() const { return m_locale.toString(m_date, QLocale::ShortFormat); }
    QString LongTime() const { return m_locale.toString(m_time, LongTimeFormat(m_locale)); }

    // A view, like the locale reference below: both the pattern and the locale must outlive the
    // formatter.
    QStringView m_pattern;
    qsizetype m_position = 0;
    const QDate m_date;
    const QTime m_time;
    const QLocale &m_locale;
    QString m_output;
    bool m_use12HourClock = false;
    bool m_localeSlash = false;
};

QString DateTimeFormatter::Format()
{
    char32_t lastLetter = U' ';
    while (m_position < m_pattern.size()) {
        const qsizetype written = m_output.size();
        // Runs when this pass of the loop ends and searches only what the pass added. A pattern's
        // own / counts too where the locale's separator is a slash: dd/mm sets the flag for M/d/yy
        // but not for dd.MM.yy.
        auto noteLocaleSlash = qScopeGuard([this, written] {
            m_localeSlash = m_localeSlash || m_output.indexOf(u'/', written) >= 0;
        });
        const QChar starter = m_pattern[m_position++];
        char32_t token = AsciiUpper(starter.unicode());
        if (token >= U'A' && token <= U'Z') {
            // Only unquoted letters update lastLetter, so the colon in hh:mm doesn't hide the h.
            // The first m run then stores N, which makes a second one a month again: in h:m m the
            // last m is the month.
            if (token == U'M' && lastLetter == U'H')
                token = U'N';
            lastLetter = token;
        }
        switch (token) {
        case U'Y':
            // A single y also gets two digits: 2005 gives 05, where a single e gives 5.
            if (RunLength(starter) <= 2)
                AppendNumber(m_date.year() % 100, 2);
            else
                AppendNumber(m_date.year(), 4);
            break;
        case U'G':
            // Called only to consume the run, so gg writes one era name.
            RunLength(starter);
            m_output += m_date.year() > 0 ? Tr("A.D.") : Tr("B.C.");
            break;
        case U'E': {
            // The Gregorian calendar is the one calendar a QLocale knows.
            const qsizetype count = RunLength(starter);
            if (count <= 2)
                AppendNumber(m_date.year() % 100, int(count));
            else
                AppendNumber(m_date.year(), 4);
            break;
        }
        case U'M': {
            const qsizetype count = RunLength(starter);
            if (count <= 2)
                AppendNumber(m_date.month(), int(count));
            else
                m_output += m_locale.monthName(m_date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        }
        case U'D': {
            const qsizetype count = RunLength(starter);
            if (count <= 2)
                AppendNumber(m_date.day(), int(count));
            else if (count <= 4)
                m_output += m_locale.dayName(m_date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            else if (count == 5)
                m_output += ShortDate();
            else
                m_output += m_locale.toString(m_date, QLocale::LongFormat);
            break;
        }
        case U'H':
            AppendHour(int(RunLength(starter)));
            break;
        case U'N':
            AppendNumber(m_time.minute(), int(qMin<qsizetype>(RunLength(starter), 2)));
            break;
        case U'S':
            AppendNumber(m_time.second(), int(qMin<qsizetype>(RunLength(starter), 2)));
            break;
        case U'Z':
            AppendNumber(m_time.msec(), int(qMin<qsizetype>(RunLength(starter), 3)));
            break;
        case U'T':
            m_output += RunLength(starter) == 1 ? m_locale.toString(m_time, QLocale::ShortFormat) : LongTime();
            break;
        case U'A':
            AppendDesignatorOrDayName(starter);
            break;
        case U'C':
            RunLength(starter);
            m_output += ShortDate();
            // Milliseconds are not looked at: 00:00:00.500 still gives the date alone.
            if (m_time.hour() != 0 || m_time.minute() != 0 || m_time.second() != 0)
                m_output += u' ' + LongTime();
            break;
        case U'/':
            m_output += FormatSeparator(m_locale.dateFormat(QLocale::ShortFormat), u'/');
            break;
        case U':':
            m_output += FormatSeparator(m_locale.timeFormat(QLocale::ShortFormat), u':');
            break;
        case U'\'':
        case U'"':
            AppendQuoted(starter);
            noteLocaleSlash.dismiss(); // a quoted "/" is the user's own
            break;
        default:
            m_output += starter;
            break;
        }
    }
    return m_output;
}

// Consumes the rest of a run of the starter character (same case) and
// returns the whole run's length.
qsizetype DateTimeFormatter::RunLength(QChar starter)
{
    // Format has already stepped past the starter, so the run begins one back.
    const qsizetype start = m_position - 1;
    while (m_position < m_pattern.size() && m_pattern[m_position] == starter)
        ++m_position;
    return m_position - start;
}

void DateTimeFormatter::AppendNumber(int value, int minimumDigits)
{
    // The width only pads and never cuts: 7 at width 3 gives 007, 123 at width 1 stays 123.
    m_output += QStringLiteral("%1").arg(value, minimumDigits, 10, QLatin1Char('0'));
}

void DateTimeFormatter::AppendHour(int count)
{
    int hour = m_time.hour();
    // Midnight and noon both become 12, and 15 becomes 3. For hh:nn am/pm at 15:05 no designator
    // has been read yet, so the look-ahead finds it and the result is 03:05 pm.
    if (m_use12HourClock || TwelveHourSpecifierFollows())
        hour = hour % 12 == 0 ? 12 : hour % 12;
    AppendNumber(hour, qMin(count, 2));
}

// Looks ahead to the first a or h outside quotes.
bool DateTimeFormatter::TwelveHourSpecifierFollows() const
{
    for (qsizetype i = m_position; i < m_pattern.size(); ++i) {
        const QChar c = m_pattern[i];
        if (IsQuote(c)) {
            const qsizetype close = m_pattern.indexOf(c, i + 1);
            // The unclosed quote makes the rest literal, so no designator can follow.
            if (close < 0)
                return false;
            i = close;
        } else if (c == u'h' || c == u'H') {
            // The next hour does its own look-ahead; a designator beyond it doesn't reach back to
            // this one.
            return false;
        } else if (c == u'a' || c == u'A') {
            // A day name such as aaa, or a lone a, also ends the search and leaves this hour on
            // the 24-hour clock.
            return StartsWithCaseless(m_pattern, i, QLatin1String("am/pm"))
                   || StartsWithCaseless(m_pattern, i, QLatin1String("a/p"))
                   || StartsWithCaseless(m_pattern, i, QLatin1String("ampm"));
        }
    }
    return false;
}

void DateTimeFormatter::AppendDesignatorOrDayName(QChar starter)
{
    // Format has consumed the first a; matching starts at it, and each match sets the position
    // past the whole word. aaaa is tried before aaa, which would match it too and leave an a
    // behind.
    const qsizetype at = m_position - 1;
    const bool afternoon = m_time.hour() >= 12;
    if (StartsWithCaseless(m_pattern, at, QLatin1String("am/pm"))) {
        // "am" or "pm" in the letter case the pattern wrote them.
        m_output += m_pattern.mid(afternoon ? at + 3 : at, 2);
        m_position = at + 5;
        m_use12HourClock = true;
    } else if (StartsWithCaseless(m_pattern, at, QLatin1String("a/p"))) {
        m_output += m_pattern[afternoon ? at + 2 : at];
        m_position = at + 3;
        m_use12HourClock = true;
    } else if (StartsWithCaseless(m_pattern, at, QLatin1String("ampm"))) {
        m_output += afternoon ? m_locale.pmText() : m_locale.amText();
        m_position = at + 4;
        m_use12HourClock = true;
    } else if (StartsWithCaseless(m_pattern, at, QLatin1String("aaaa"))) {
        m_output += m_locale.dayName(m_date.dayOfWeek(), QLocale::LongFormat);
        m_position = at + 4;
    } else if (StartsWithCaseless(m_pattern, at, QLatin1String("aaa"))) {
        m_output += m_locale.dayName(m_date.dayOfWeek(), QLocale::ShortFormat);
        m_position = at + 3;
    } else {
        // Only this one a is copied; the next is examined afresh, so aa comes out as aa.
        m_output += starter;
    }
}

void DateTimeFormatter::AppendQuoted(QChar quote)
{
    // The other kind of quote inside is plain text: "o'clock" gives o'clock.
    qsizetype close = m_pattern.indexOf(quote, m_position);
    if (close < 0)
        close = m_pattern.size();
    m_output += m_pattern.mid(m_position, close - m_position);
    // Skips the closing quote; the bound keeps an unclosed one from running past the end.
    m_position = qMin(close + 1, m_pattern.size());
}

} // namespace

QString FormatDateTime(const QString &pattern, const QDateTime &dateTime, const QLocale &locale, bool *localeSlash)
{
    DateTimeFormatter formatter(pattern, dateTime, locale);
    const QString text = formatter.Format();
    if (localeSlash)
        *localeSlash = formatter.LocaleSlash();
    return text;
}
