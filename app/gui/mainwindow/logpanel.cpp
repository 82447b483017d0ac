/*
 * Puts a tool bar above a read-only log view that keeps to the newest line while the user is at
 * the end. The scroll bar's position sets m_following, and AppendLine reads it to decide whether
 * to scroll. The report action only emits a signal for the owner to handle.
 */
#include "app/gui/mainwindow/logpanel.h"

#include <QAction>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

LogPanel::LogPanel(const QString &memoName, QWidget *parent)
    : QGroupBox(parent)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_clear = m_toolBar->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QString());
    m_report = m_toolBar->addAction(style()->standardIcon(QStyle::SP_MessageBoxWarning), QString());
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(memoName);
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_memo);
    // Whoever scrolls away from the end reads there in peace; back at the
    // end, the box follows the new lines again, as a terminal does.
    QScrollBar *bar = m_memo->verticalScrollBar();
    // With a maximum of 40, a value of 40 follows and 35 does not.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { m_following = value >= bar->maximum(); });
    connect(m_clear, &QAction::triggered, this, &LogPanel::Clear);
    connect(m_report, &QAction::triggered, this, &LogPanel::ReportRequested);
    RetranslateUi();
}

void LogPanel::RetranslateUi()
{
    setTitle(tr("Conversion Logs"));
    m_clear->setText(tr("Clear Logs"));
    m_report->setText(tr("Report Conversion Errors"));
    m_report->setToolTip(tr("Report the conversion errors to the product support team and get help"));
    m_memo->setAccessibleName(tr("Conversion Logs"));
}

void LogPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QGroupBox::changeEvent(event);
}

void LogPanel::AppendLine(const QString &line)
{
    // Taken before the append, which can move the scroll bar and so change m_following through the
    // handler set in the constructor.
    const bool following = m_following;
    m_memo->appendPlainText(line);
    QScrollBar *bar = m_memo->verticalScrollBar();
    if (following)
        bar->setValue(bar->maximum());
}

void LogPanel::Clear()
{
    m_memo->clear();
}
