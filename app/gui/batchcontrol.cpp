/*
 * Runs a batch for the window and lets the user stop it. Convert stays in RunBatch until the batch
 * is over, and m_running, the busy cursor and the application-wide event filter last just as long.
 * A left click caught by the filter opens a question, and its Yes passes the stop request to the
 * batch. Question and result share m_message, so opening one closes the other.
 */
#include "batchcontrol.h"

#include "applicationcore.h"
#include "productversion.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <exception>

BatchControl::BatchControl(ApplicationCore &core, QWidget *window)
    : QObject(window)
    , m_core(core)
    , m_window(window)
{
    BatchConverter &batch = core.Batch();
    connect(&batch, &BatchConverter::ProgressChanged, this, &BatchControl::ProgressChanged);
    connect(&batch, &BatchConverter::StatusChanged, this, &BatchControl::StatusChanged);
    // The question is asked when the stop is requested; the batch only
    // looks at the answer.
    batch.SetConfirmStop([] { return true; });
}

void BatchControl::Convert()
{
    // Keeps a second call, made while RunBatch is still at work, from starting a batch inside the
    // batch.
    if (m_running)
        return;
    m_core.Batch().ClearStopRequest();
    SetRunning(true);
    // An exception becomes an error line, so SetRunning(false) is still reached; otherwise the
    // cursor and the click filter would stay.
    try {
        m_core.Batch().RunBatch();
    } catch (const std::exception &exception) {
        m_core.Log().AddErrorLine(
            tr("Can't do batch conversion, error reason is %1").arg(QString::fromUtf8(exception.what())));
    }
    SetRunning(false);
    ShowResult();
}

void BatchControl::SetRunning(bool running)
{
    m_running = running;
    if (running) {
        // Override cursors form a stack, so each one set here needs its one restore below.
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
    // A closed box may linger until its deletion: only one on screen counts.
    if (!m_running || (m_message && m_message->isVisible()))
        return;
    QMessageBox *question = OpenMessageBox(tr("Confirm"), tr("Do you want to stop this conversion?"));
    question->setIcon(QMessageBox::Question);
    question->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The answer can come after the batch has ended, as when ShowResult closes the open question;
    // hence the second look at m_running.
    connect(question, &QMessageBox::finished, this, [this](int answer) {
        if (answer == QMessageBox::Yes && m_running)
            m_core.Batch().RequestStop();
    });
    // open() returns at once, so the code that delivered the click is not held up until the user
    // answers.
    question->open();
}

void BatchControl::ShowResult()
{
    const QString errors = m_core.Log().ErrorLinesText();
    const QString text =
        errors.isEmpty() ? tr("OK, Convert Complete!") : tr("Can't Convert, error reason is \"%1\"").arg(errors);
    QMessageBox *result = OpenMessageBox(QStringLiteral(PRODUCT_NAME), text);
    result->setIcon(errors.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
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
    // The application's filter also sees the click on its way through the native window object;
    // isWidgetType() passes over that one. While a modal box is open clicks go through, or its
    // buttons could not be pressed.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !QApplication::activeModalWidget()) {
        RequestStop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
