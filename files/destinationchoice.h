#pragma once

#include <QLatin1String>
#include <QString>

// The fixed words of a destination choice (see destinationpath.h for what
// each form means when a path is built).
inline constexpr QLatin1String kSameFilePath("Same File Path");
inline constexpr QLatin1String kWithSameFileTree("[With Same File Tree]");
inline constexpr QLatin1String kSpecifiedFile("[Specified File]");

// A destination choice as the dialogs edit it: beside the source, or a
// folder (optionally reproducing the source's tree), and a file-name pattern
// where "*" is the source's name.
struct DestinationChoice
{
    bool sameFilePath = true;
    bool sameTree = false;
    QString folder;
    QString pattern = QStringLiteral("*");
};

// The one-line text of a choice. A pattern that is "*" or blank after its
// leading blanks are removed adds nothing; an empty folder without the
// same-tree word and without a pattern gives an empty text.
QString DestinationChoiceText(const DestinationChoice &choice);

// The choice a text stands for. For "Same File Path" the folder stays empty
// and sameTree false: the dialogs leave those boxes as they were.
DestinationChoice ParseDestinationChoice(const QString &text);

// The choice of one named file: the folder part of the path, "[Specified
// File]" and the file name in double quotes, so that a date pattern takes
// the name literally.
QString SpecifiedFileChoice(const QString &filePath);
