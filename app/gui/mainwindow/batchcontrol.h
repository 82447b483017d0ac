#pragma once

#include "core/batch/conversionqueue.h"
#include "core/state/manuallist.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

class ApplicationCore;
class QWidget;

// The Convert command and the stop request of the window: submits the
// checked entries of the manual list to the conversion queue as one batch,
// passes its progress on, turns a left click anywhere
// in the program (or the Stop command) into the question whether to stop,
// and tells the result when the batch ends.
class BatchControl : public QObject
{
    Q_OBJECT
public:
    BatchControl(ApplicationCore &core, QWidget *window);

    bool IsRunning() const { return m_running; }
    void Convert();
    // Asks "Do you want to stop this conversion?"; no new file starts while
    // the question is open, No goes on, Yes ends the batch after the files
    // being converted.
    void RequestStop();
    // The window is to close: true when no batch runs. Otherwise asks the
    // same question, and Yes closes the window once the batch has ended, so
    // that the line of every file it finished is in the log.
    bool MayClose();
    // The question or result box on screen, if any (for tests).
    QMessageBox *OpenMessage() const { return m_message; }

Q_SIGNALS:
    void RunningChanged(bool running);
    // Files done of files found (0 of 0 when idle).
    void ProgressChanged(int filesDone, int filesFound);
    // The file being converted (empty between batches).
    void StatusChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetRunning(bool running);
    void ShowProgress(const BatchProgress &progress);
    void OnBatchDone(const QStringList &errorLines);
    void ShowResult(const QStringList &errorLines);
    QMessageBox *OpenMessageBox(const QString &title, const QString &text);
    void AskToStop(bool thenClose);

    ApplicationCore &m_core;
    QWidget *m_window;
    bool m_running = false;
    // The batch the window started, and the list entries it was made of.
    QPointer<QueuedBatch> m_batch;
    QList<ManualListRow> m_rows;
    QPointer<QMessageBox> m_message;
    bool m_closeWhenDone = false;
};
