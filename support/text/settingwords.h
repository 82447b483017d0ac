#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

// A settings vocabulary: each value of an enumeration with the word that
// settings files and dialogs write for it, in the order they offer them.
template <typename Value, std::size_t Count>
using SettingWords = std::array<std::pair<Value, const char *>, Count>;

template <typename Value, std::size_t Count>
QString SettingWord(const SettingWords<Value, Count> &words, Value value)
{
    for (const auto &[candidate, word] : words) {
        if (candidate == value)
            return QString::fromLatin1(word);
    }
    return QString();
}

// The value a text names, in any letter case and between blanks; none for another text.
template <typename Value, std::size_t Count>
std::optional<Value> SettingValue(const SettingWords<Value, Count> &words, const QString &text)
{
    for (const auto &[value, word] : words) {
        if (text.trimmed().compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

template <typename Value, std::size_t Count>
QStringList SettingWordList(const SettingWords<Value, Count> &words)
{
    QStringList list;
    for (const auto &entry : words)
        list << QString::fromLatin1(entry.second);
    return list;
}
