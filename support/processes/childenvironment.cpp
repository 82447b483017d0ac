/*
 * Builds the environment for child programs as an immutable snapshot: it copies the live entries,
 * settles their character locale, then derives the QProcessEnvironment from the same list. The
 * snapshot is shared through one global pointer, replaced by a capture or filled by the first
 * reader. Callers hold a shared_ptr, so a later capture leaves the snapshot they already use
 * intact.
 */
#include "support/processes/childenvironment.h"

#include <QFile>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <mutex>

extern char **environ;

namespace {
const QByteArray kUtf8Locale = QByteArrayLiteral("C.UTF-8");

std::mutex g_mutex;
std::shared_ptr<const ChildEnvironmentSnapshot> g_snapshot;

using Entries = std::vector<QByteArray>;

// The "=" is part of the prefix, so that LANG does not match LANGUAGE=.
Entries::iterator Find(Entries &entries, const QByteArray &name)
{
    const QByteArray prefix = name + '=';
    return std::find_if(entries.begin(), entries.end(),
                        [&prefix](const QByteArray &entry) { return entry.startsWith(prefix); });
}

QByteArray ValueOf(Entries &entries, const QByteArray &name)
{
    const auto entry = Find(entries, name);
    return entry == entries.end() ? QByteArray() : entry->mid(name.size() + 1);
}

void Set(Entries &entries, const QByteArray &name, const QByteArray &value)
{
    const auto entry = Find(entries, name);
    if (entry == entries.end())
        entries.push_back(name + '=' + value);
    else
        *entry = name + '=' + value;
}

// The locale the C library takes for characters: the first of these set.
QByteArray CharacterLocale(Entries &entries)
{
    // The order is the C library's precedence, and a variable set to an empty value counts as
    // unset.
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QByteArray value = ValueOf(entries, name);
        if (!value.isEmpty())
            return value;
    }
    return QByteArray();
}

std::shared_ptr<const ChildEnvironmentSnapshot> Take()
{
    auto snapshot = std::make_shared<ChildEnvironmentSnapshot>();
    Entries entries;
    // The service manager's socket is for this process alone.
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "NOTIFY_SOCKET=", 14) != 0)
            entries.emplace_back(*entry);
    }
    snapshot->entries = WithUtf8Locale(std::move(entries), IsInstalledUtf8Locale);
    for (const QByteArray &entry : snapshot->entries) {
        // An entry without "=" or with an empty name has no place in the map and stays in entries
        // only.
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            snapshot->process.insert(QFile::decodeName(entry.left(equals)), QFile::decodeName(entry.mid(equals + 1)));
    }
    return snapshot;
}
} // namespace

void CaptureChildEnvironment()
{
    // Taken before the lock, which then covers just the swap of the pointer.
    auto snapshot = Take();
    const std::lock_guard lock(g_mutex);
    g_snapshot = std::move(snapshot);
}

std::shared_ptr<const ChildEnvironmentSnapshot> ChildEnvironment()
{
    const std::lock_guard lock(g_mutex);
    // Taken under the lock, so that threads racing for the first call get the same snapshot.
    if (!g_snapshot)
        g_snapshot = Take();
    return g_snapshot;
}

std::vector<QByteArray> WithUtf8Locale(std::vector<QByteArray> entries,
                                       const std::function<bool(const QByteArray &locale)> &isUtf8Locale)
{
    if (isUtf8Locale(CharacterLocale(entries)))
        return entries;
    // LC_ALL would outrank the character locale: its value keeps naming the
    // rest (the messages' language) from LANG's place instead.
    const QByteArray all = ValueOf(entries, "LC_ALL");
    // With LC_ALL=de_DE (not UTF-8 here) and LANG=en_US, the result has LANG=de_DE,
    // LC_CTYPE=C.UTF-8 and no LC_ALL.
    if (!all.isEmpty()) {
        entries.erase(Find(entries, "LC_ALL"));
        Set(entries, "LANG", all);
    }
    Set(entries, "LC_CTYPE", kUtf8Locale);
    return entries;
}

bool IsInstalledUtf8Locale(const QByteArray &locale)
{
    // An empty name is the "C" locale, which is ASCII.
    if (locale.isEmpty())
        return false;
    // A separate locale object leaves the process's own locale untouched; a null handle means the
    // locale could not be loaded.
    const locale_t handle = newlocale(LC_CTYPE_MASK, locale.constData(), locale_t(nullptr));
    if (handle == locale_t(nullptr))
        return false;
    // Compared before freelocale, since the returned text may belong to the handle.
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, handle), "UTF-8") == 0;
    freelocale(handle);
    return utf8;
}
