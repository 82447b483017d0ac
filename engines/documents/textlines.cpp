#include "engines/documents/textlines.h"

#include "engines/bridge/unohelpers.h"
#include "support/translation/translation.h"

#include <com/sun/star/awt/Point.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/view/XLineCursor.hpp>

using namespace css;

QString LaidOutLines(const uno::Reference<frame::XModel> &model, QStringList &lines)
{
    uno::Reference<text::XTextViewCursorSupplier> supplier(model->getCurrentController(), uno::UNO_QUERY_THROW);
    const uno::Reference<text::XTextViewCursor> cursor = supplier->getViewCursor();
    uno::Reference<view::XLineCursor> lineCursor(cursor, uno::UNO_QUERY_THROW);
    cursor->gotoStart(false);
    awt::Point lineStart = cursor->getPosition();
    for (;;) {
        lineCursor->gotoEndOfLine(true);
        // Read through a model cursor: the view cursor's own text is empty in table cells.
        lines.append(ToQString(cursor->getText()->createTextCursorByRange(uno::Reference<text::XTextRange>(cursor, uno::UNO_QUERY_THROW))->getString()));
        cursor->collapseToEnd();
        // One step right leaves the line: onto the next one's start, or one
        // character into it after a wrap; nowhere at the document's end.
        if (!cursor->goRight(1, false))
            return {};
        if (!lineCursor->isAtStartOfLine())
            lineCursor->gotoStartOfLine(false);
        const awt::Point next = cursor->getPosition();
        if (next.X == lineStart.X && next.Y == lineStart.Y)
            return Tr("The office's layout gives no next line after line %1").arg(lines.size());
        lineStart = next;
    }
}
