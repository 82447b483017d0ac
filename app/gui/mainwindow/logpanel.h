#pragma once

#include <QGroupBox>

class QPlainTextEdit;
class QToolBar;
class QAction;

// The "Conversion Logs" group of a tab: "Clear Logs", "Report Conversion
// Errors" and the box that shows the log lines written while the tab is
// active. Clearing empties the box only; the log itself is kept.
class LogPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit LogPanel(const QString &memoName, QWidget *parent = nullptr);

    void AppendLine(const QString &line);
    void Clear();
    QPlainTextEdit *Memo() const { return m_memo; }
    QAction *ClearAction() const { return m_clear; }
    QAction *ReportAction() const { return m_report; }

Q_SIGNALS:
    void ReportRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void RetranslateUi();

    QToolBar *m_toolBar = nullptr;
    QAction *m_clear = nullptr;
    QAction *m_report = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    bool m_following = true;
};
