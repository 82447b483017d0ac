// Property: a word list without wildcard characters matches a path exactly
// when one of its words occurs in it (the plain-text word test), and never
// reports an invalid mask; splitting a list at ";" and joining the items
// again gives the list back, less a trailing separator.
// Input: the word list, then the path.
#include "files/wordlist.h"
#include "tests/fuzz/fuzzinput.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFields fields(data, size);
    const QString words = fields.Text(0);
    const QString path = fields.Text(1);
    const QString detail = words + " | " + path;

    const Result<bool> matches = MatchesWordList(path, words);
    if (!words.contains(QRegularExpression(QStringLiteral("[*?\\[]")))) {
        FUZZ_REQUIRE(matches.Ok(), detail + " : " + matches.error);
        FUZZ_REQUIRE(matches.value == PlainWordList(words).OccursIn(path), detail);
    }
    if (!words.contains(u'\r') && !words.contains(u'\n')) {
        const QString joined = SplitWordList(words).join(u';');
        FUZZ_REQUIRE(joined == words || (words.endsWith(u';') && joined == words.chopped(1)), detail);
    }
    return 0;
}
