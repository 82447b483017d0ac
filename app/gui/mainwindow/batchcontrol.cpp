#include "app/gui/mainwindow/batchcontrol.h"

#include "app/gui/mainwindow/batchresultbox.h"
#include "app/start/applicationcore.h"
#include "productversion.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <utility>

namespace {
ConversionSource SourceOf(const ManualListRow &row)
{
    if (!row.isFolder)
        return ConversionSource{row.sourcePath};
    return ConversionSource{row.sourcePath, true, ManualList::RuleMasks(row.subFolderRule),
                            ManualList::RuleIncludesSubFolders(row.subFolderRule),
                            ManualList::RuleExcludeWords(row.subFolderRule)};
}
} // namespace

BatchControl::BatchControl(ApplicationCore &core, QWidget *window)
    : QObject(window)
    , m_core(core)
    , m_window(window)
{
}

void BatchControl::Convert()
{
    if (m_running)
        return;
    // The batch takes a copy of the checked entries: editing the list while
    // it runs changes nothing of it.
    m_rows.clear();
    const RequestChoices choices = m_core.WindowChoices();
    ConversionBatch batch;
    for (const ManualListRow &row : m_core.List().Rows()) {
        if (!row.checked)
            continue;
        m_rows << row;
        batch << m_core.MakeRequest(SourceOf(row), row.destinationText, choices);
    }
    SetRunning(true);
    // The window's batch starts a new error report; the other routes add
    // to it and clear nothing.
    m_core.Log().ClearErrorLines();
    m_batch = m_core.Queue().Submit(batch);
    connect(m_batch, &QueuedBatch::ProgressChanged, this, &BatchControl::ShowProgress);
    connect(m_batch, &QueuedBatch::Done, this, [this](int, const QStringList &errorLines) { OnBatchDone(errorLines); });
}

void BatchControl::ShowProgress(const BatchProgress &batch)
{
    Q_EMIT ProgressChanged(batch.filesDone, batch.filesFound);
    const ConversionProgress &progress = batch.current;
    if (progress.entry < 1 || progress.entry > m_rows.size())
        return;
    const ManualListRow &row = m_rows.at(progress.entry - 1);
    Q_EMIT StatusChanged(row.isFolder ? tr("Converting Folder \"%1\" (No.%2 File: %3 to %4)")
                                            .arg(row.sourcePath)
                                            .arg(progress.number)
                                            .arg(progress.source, progress.destination)
                                      : tr("(%1/%2) Converting %3 to %4")
                                            .arg(progress.entry)
                                            .arg(progress.entryCount)
                                            .arg(progress.source, progress.destination));
}

void BatchControl::OnBatchDone(const QStringList &errorLines)
{
    m_batch.clear();
    Q_EMIT ProgressChanged(0, 0);
    Q_EMIT StatusChanged(QString());
    SetRunning(false);
    // Closed as the tray's Exit closes it: a hidden window's close does not
    // end the event loop by itself.
    if (std::exchange(m_closeWhenDone, false)) {
        if (m_window->close())
            QCoreApplication::quit();
        return;
    }
    ShowResult(errorLines);
}

void BatchControl::SetRunning(bool running)
{
    m_running = running;
    if (running) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    Q_EMIT RunningChanged(running);
}

void BatchControl::RequestStop()
{
    AskToStop(false);
}

bool BatchControl::MayClose()
{
    if (!m_running)
        return true;
    AskToStop(true);
    return false;
}

void BatchControl::AskToStop(bool thenClose)
{
    // A closed box may linger until its deletion: only one on screen counts.
    if (!m_running || (m_message && m_message->isVisible()))
        return;
    QMessageBox *question = OpenMessageBox(tr("Confirm"), tr("Do you want to stop this conversion?"));
    question->setIcon(QMessageBox::Question);
    question->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The batch stands still while the user decides: what was asked to stop
    // is not converted meanwhile.
    m_batch->Hold();
    connect(question, &QMessageBox::finished, this, [this, batch = m_batch, thenClose](int answer) {
        if (!batch)
            return;
        if (answer == QMessageBox::Yes) {
            m_closeWhenDone = thenClose;
            batch->RequestStop();
        }
        batch->Resume();
    });
    question->open();
}

void BatchControl::ShowResult(const QStringList &errorLines)
{
    QMessageBox *result = OpenMessageBox(QStringLiteral(PRODUCT_NAME), QString());
    FillBatchResultBox(*result, errorLines);
    result->open();
}

QMessageBox *BatchControl::OpenMessageBox(const QString &title, const QString &text)
{
    if (m_message)
        m_message->close();
    auto *box = new QMessageBox(m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setText(text);
    m_message = box;
    return box;
}

// While a batch runs, a left click anywhere outside a message box is a stop
// request and does nothing else.
bool BatchControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !QApplication::activeModalWidget()) {
        RequestStop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
