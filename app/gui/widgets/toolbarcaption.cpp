/*
 * Replaces at most one space of a long caption with a line break.
 */
#include "app/gui/widgets/toolbarcaption.h"

namespace {
// The longest English caption ("Add Folders") stays on one line.
constexpr qsizetype kLongestOneLineCaption = 12;
} // namespace

QString ToolBarCaption(const QString &text)
{
    if (text.size() <= kLongestOneLineCaption)
        return text;
    const qsizetype middle = text.size() / 2;
    const qsizetype before = text.lastIndexOf(u' ', middle);
    const qsizetype after = text.indexOf(u' ', middle);
    qsizetype space = before;
    // For "Add subfolders now" the middle is 9 and the spaces are at 3 and 14, so 14 wins. A tie
    // keeps the earlier space.
    if (space < 0 || (after >= 0 && after - middle < middle - before))
        space = after;
    if (space < 0)
        return text;
    QString caption = text;
    caption[space] = u'\n';
    return caption;
}
