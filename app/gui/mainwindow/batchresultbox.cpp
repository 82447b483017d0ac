#include "app/gui/mainwindow/batchresultbox.h"

#include "support/text/textlib.h"
#include "support/translation/translation.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {
// As many error lines as a box on a small screen shows beside its button.
constexpr int kLinesInSummary = 10;
// The message box wraps its text at about half the screen's width, at most
// 500 pixels, beside its icon.
constexpr int kBoxTextLimit = 500;
constexpr int kIconAndMargins = 100;
constexpr int kLeastRowWidth = 200;
} // namespace

void FillBatchResultBox(QMessageBox &box, const QStringList &errorLines)
{
    box.setIcon(errorLines.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
    if (errorLines.isEmpty()) {
        box.setText(Tr("OK, Convert Complete!"));
        return;
    }
    // The summary takes at most a third of the screen's height; a line is cut
    // in the middle where it would wrap more than twice (a long path). The
    // details then hold every line whole.
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    const int rowWidth = qMax(kLeastRowWidth, qMin(available.width() / 2, kBoxTextLimit) - kIconAndMargins);
    const QFontMetrics metrics = box.fontMetrics();
    const auto height = [&](const QStringList &lines) {
        return metrics.boundingRect(QRect(0, 0, rowWidth, available.height()), Qt::TextWordWrap, CrLfLines(lines))
            .height();
    };
    QStringList shown;
    bool whole = true;
    for (const QString &line : errorLines.mid(0, kLinesInSummary)) {
        const QString cut = metrics.elidedText(line, Qt::ElideMiddle, 2 * rowWidth);
        if (!shown.isEmpty() && height(shown + QStringList{cut, QStringLiteral("…")}) > available.height() / 3)
            break;
        whole = whole && cut == line;
        shown << cut;
    }
    const bool all = shown.size() == errorLines.size();
    if (!all)
        shown << QStringLiteral("…");
    if (!whole || !all)
        box.setDetailedText(errorLines.join('\n'));
    box.setText(Tr("Can't Convert, error reason is \"%1\"").arg(CrLfLines(shown)));
}
