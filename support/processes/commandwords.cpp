/*
 * Splits and joins command texts under one quoting rule, so that splitting what JoinCommandWords
 * wrote gives back the same words, empty ones included.
 */
#include "support/processes/commandwords.h"

QStringList SplitCommandWords(const QString &text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Tested before the plain quote, inside and outside quotes alike, so \" never opens or
        // closes a group. In C:\dir the backslash falls through to the last branch and stays.
        if (c == '\\' && i + 1 < text.size() && (text.at(i + 1) == '"' || text.at(i + 1) == '\\')) {
            word += text.at(++i);
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            // A quote alone starts a word, so "" yields an empty word.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

QString QuoteWord(const QString &word)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : word) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

QString JoinCommandWords(const QStringList &words)
{
    QStringList texts;
    for (const QString &word : words) {
        // An unquoted empty word would vanish between its blanks.
        const bool plain = !word.isEmpty() && !word.contains(' ') && !word.contains('\t') && !word.contains('"') &&
                           !word.contains('\\');
        texts << (plain ? word : QuoteWord(word));
    }
    return texts.join(' ');
}
