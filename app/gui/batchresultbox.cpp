#include "app/gui/batchresultbox.h"

#include "support/textlib.h"
#include "support/translation.h"

#include <QMessageBox>

namespace {
// As many error lines as a box on a small screen shows beside its button.
constexpr int kLinesInSummary = 10;
} // namespace

void FillBatchResultBox(QMessageBox &box, const QStringList &errorLines)
{
    box.setIcon(errorLines.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
    if (errorLines.isEmpty()) {
        box.setText(Tr("OK, Convert Complete!"));
        return;
    }
    QStringList shown = errorLines.mid(0, kLinesInSummary);
    if (errorLines.size() > kLinesInSummary) {
        shown << QStringLiteral("…");
        box.setDetailedText(errorLines.join('\n'));
    }
    box.setText(Tr("Can't Convert, error reason is \"%1\"").arg(CrLfLines(shown)));
}
