/*
 * Answers questions about a destination format number from its entry in the format table, and
 * about a source path from its suffix alone, without opening the file. A number with no entry
 * takes none of the routes here and is its own save format.
 */
#include "core/state/formatgroups.h"

#include "core/state/formattable.h"

#include <QFileInfo>
#include <QStringList>

namespace {
bool TakesRoute(int formatNumber, FormatRoute route)
{
    const FormatEntry *entry = FormatEntryOf(formatNumber);
    return entry && entry->route == route;
}
} // namespace

bool IsGhostscriptFormat(int formatNumber)
{
    return TakesRoute(formatNumber, FormatRoute::Ghostscript);
}

bool IsPictureDocumentFormat(int formatNumber)
{
    return TakesRoute(formatNumber, FormatRoute::PictureDocument);
}

bool IsTrackChangesFormat(int formatNumber)
{
    return TakesRoute(formatNumber, FormatRoute::TrackChanges);
}

bool IsPrintFormat(int formatNumber)
{
    return IsGhostscriptFormat(formatNumber) || IsPictureDocumentFormat(formatNumber);
}

int OfficeSaveFormat(int formatNumber)
{
    const FormatEntry *entry = FormatEntryOf(formatNumber);
    // -13 gives wdFormatDocument; 12 has an entry without a save format, so it stays 12.
    return entry && entry->saveFormat ? *entry->saveFormat : formatNumber;
}

bool IsPrintFileSource(const QString &path)
{
    static const QStringList extensions{"ps", "pdf", "ps2", "eps", "prn"};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

bool IsPostScriptSource(const QString &path)
{
    return IsPrintFileSource(path) && QFileInfo(path).suffix().toLower() != QLatin1String("pdf");
}
