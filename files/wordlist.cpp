/*
 * Splits a text into items once and builds two tests on them: a substring search that keeps its
 * lowered words between calls, and a mask match that splits and parses the words anew on each
 * call. Both lower the words and the searched text with AsciiLower.
 */
#include "files/wordlist.h"

#include "files/asciicase.h"
#include "files/wildcardmask.h"
#include "support/translation/translation.h"

QStringList SplitWordList(const QString &text)
{
    QString lines = text;
    lines.replace(u';', QLatin1String("\r\n"));
    QStringList items;
    qsizetype start = 0;
    while (start < lines.size()) {
        qsizetype end = start;
        while (end < lines.size() && lines[end] != u'\r' && lines[end] != u'\n')
            ++end;
        items.append(lines.mid(start, end - start));
        // A CR with an LF after it counts as one break. "a;;b" gives "a", "" and "b", while "a;"
        // ends the loop after "a".
        if (end < lines.size() && lines[end] == u'\r')
            ++end;
        if (end < lines.size() && lines[end] == u'\n')
            ++end;
        start = end;
    }
    return items;
}

PlainWordList::PlainWordList(const QString &words)
{
    for (const QString &word : SplitWordList(words))
        m_words.append(AsciiLower(word));
}

bool PlainWordList::OccursIn(const QString &text) const
{
    if (m_words.isEmpty())
        return false;
    const QString lowered = AsciiLower(text);
    for (const QString &word : m_words) {
        if (!word.isEmpty() && lowered.contains(word))
            return true;
    }
    return false;
}

Result<bool> MatchesWordList(const QString &path, const QString &words)
{
    const QString loweredPath = AsciiLower(path);
    for (QString word : SplitWordList(AsciiLower(words))) {
        if (word.isEmpty())
            continue;
        if (!word.startsWith(u'*'))
            word.prepend(u'*');
        // "a*b" has become "*a*b" and now ends as "*a*b*"; "*.ps" becomes "*.ps*", which also
        // matches "x.ps.bak".
        if (word.lastIndexOf(u'*') != word.size() - 1)
            word.append(u'*');
        const WildcardMask mask(word, WildcardMask::UnclosedSet::Invalid);
        // The message shows the word lowered and with its added stars, the form that was parsed.
        if (!mask.IsValid())
            return Result<bool>::Failure(Tr("'%1' is an invalid mask at (%2)").arg(word).arg(mask.ErrorPosition()));
        if (mask.Matches(loweredPath))
            return {true, {}};
    }
    return {false, {}};
}
