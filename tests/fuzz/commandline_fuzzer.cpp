// Property: the command line never makes a search of a relative or half-made
// path: when it sets no error line, every source folder is absolute and ends
// in "/", no mask names a folder, and a file named as a source is that mask
// in that folder.
// Input: the arguments, one per NUL-separated field, read in a folder that
// holds a file "a.doc" and a folder "sub".
#include "app/commandline/commandline.h"
#include "tests/fuzz/fuzzinput.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString currentDir = FuzzSourceFolder();
    const FuzzFields fields(data, size);
    QStringList arguments;
    for (int i = 0; i < 8 && !fields.Bytes(i).isNull(); ++i)
        arguments << fields.Text(i);
    const CommandLineRequest request = ParseCommandLine(arguments, currentDir);
    if (!request.errorLine.isEmpty())
        return 0;
    for (const CommandLineSource &source : request.sources) {
        const QString detail = arguments.join(u'|') + " -> " + source.folder + " | " + source.mask;
        FUZZ_REQUIRE(source.folder.startsWith(u'/') && source.folder.endsWith(u'/'), detail);
        FUZZ_REQUIRE(!source.mask.contains(u'/'), detail);
        if (!source.file.isEmpty())
            FUZZ_REQUIRE(source.file == source.folder + source.mask, detail);
    }
    return 0;
}
