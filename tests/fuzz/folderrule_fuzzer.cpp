// Property: a folder's rule text ("Convert(masks)<-words->") gives back the
// masks, the exclude words and the sub-folder choice it was made from, for
// any masks and for words that do not themselves hold "<-".
// Input: the masks, the exclude words, and a byte whose lowest bit is the
// sub-folder choice.
#include "core/state/manuallist.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFields fields(data, size);
    const QString masks = fields.Text(0);
    const QString words = fields.Text(1);
    const bool subFolders = fields.Number(2) & 1;
    if (words.contains(QLatin1String("<-")))
        return 0;
    const QString rule = ManualList::FolderRule(subFolders, masks, words);
    FUZZ_REQUIRE(ManualList::RuleIncludesSubFolders(rule) == subFolders, rule);
    FUZZ_REQUIRE(ManualList::RuleMasks(rule) == masks, rule + " -> " + ManualList::RuleMasks(rule));
    FUZZ_REQUIRE(ManualList::RuleExcludeWords(rule) == words, rule + " -> " + ManualList::RuleExcludeWords(rule));
    return 0;
}
