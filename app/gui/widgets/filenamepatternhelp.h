#pragma once

#include <QString>

// The help beside the file-name pattern box: what each date and time
// specifier writes, in the interface language.
QString FileNamePatternHelpText();
