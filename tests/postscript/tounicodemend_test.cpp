#include "postscript/pdf/tounicodemend.h"

#include <gtest/gtest.h>

// A code of a simple font's map that stands for more than one character
// keeps its first; everything else of the map stays as it is.
TEST(OneCharacterToUnicode, CodesOfSeveralCharactersKeepTheirFirst)
{
    const std::pair<const char *, const char *> cases[] = {
        {"2 beginbfchar\n<41> <20152015>\n<42> <5728>\nendbfchar\n",
         "2 beginbfchar\n<41> <2015>\n<42> <5728>\nendbfchar\n"},
        {"1 beginbfchar <01><006600690066> endbfchar", "1 beginbfchar <01><0066> endbfchar"},
        // A character beyond the first plane is a surrogate pair: one character.
        {"1 beginbfchar\n<05> <D835DC00>\nendbfchar\n", "1 beginbfchar\n<05> <D835DC00>\nendbfchar\n"},
        // Ranges and text outside the character lists are no concern of this.
        {"1 beginbfrange\n<10> <11> <00660066>\nendbfrange\n", "1 beginbfrange\n<10> <11> <00660066>\nendbfrange\n"},
        {"1 beginbfchar\n<41> <0041>\nendbfchar\n1 beginbfchar\n<42> <00420043>\nendbfchar\n",
         "1 beginbfchar\n<41> <0041>\nendbfchar\n1 beginbfchar\n<42> <0042>\nendbfchar\n"},
        {"", ""},
    };
    for (const auto &[map, expected] : cases) {
        SCOPED_TRACE(map);
        EXPECT_EQ(OneCharacterToUnicode(map).toStdString(), std::string(expected));
    }
}
