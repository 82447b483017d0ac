// Property: a ConvertFolder call's source path is never read as files it
// does not name: unless the call is refused with an error line, its folder
// is an existing absolute folder, the mask names no folder, and folder and
// mask together are the path the call gave (a relative one below the
// service's current folder).
// Input: the call's source path, read in a folder that holds a file "a.doc"
// and a folder "sub".
#include "automation/foldercallsource.h"
#include "tests/fuzz/fuzzinput.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString currentDir = FuzzSourceFolder();
    const QString path = FuzzFields(data, size).Text(0);
    const Result<FolderCallSource> read = ReadFolderCallSource(path, currentDir);
    const FolderCallSource &source = read.value;
    const QString detail = path + " -> " + source.folder + " | " + source.mask + " | " + read.error;
    FUZZ_REQUIRE(source.folder.isEmpty() != read.Ok(), detail);
    if (!read.Ok())
        return 0;
    FUZZ_REQUIRE(source.folder.startsWith(u'/') && QFileInfo(source.folder).isDir(), detail);
    FUZZ_REQUIRE(!source.mask.contains(u'/'), detail);
    const QString asked = QDir::cleanPath(path.startsWith(u'/') ? path : currentDir + '/' + path);
    FUZZ_REQUIRE(QDir::cleanPath(source.folder + '/' + source.mask) == asked, detail);
    return 0;
}
