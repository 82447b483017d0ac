// Property: the command line never makes a search of a relative or half-made
// path: when it sets no error line, the source folder (when given) is absolute
// and ends in "/", the mask names no folder, and a file named as the source
// is that mask in that folder.
// Input: the arguments, one per NUL-separated field, read in a folder that
// holds a file "a.doc" and a folder "sub".
#include "app/commandline.h"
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
    const QString detail = arguments.join(u'|') + " -> " + request.sourceFolder + " | " + request.mask;
    if (!request.sourceFolder.isEmpty())
        FUZZ_REQUIRE(request.sourceFolder.startsWith(u'/') && request.sourceFolder.endsWith(u'/'), detail);
    FUZZ_REQUIRE(!request.mask.contains(u'/'), detail);
    if (!request.sourceFile.isEmpty())
        FUZZ_REQUIRE(request.sourceFile == request.sourceFolder + request.mask, detail);
    return 0;
}
