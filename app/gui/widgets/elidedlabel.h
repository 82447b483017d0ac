#pragma once

#include <QLabel>

// A status-bar text that never asks for its whole width: a long text is cut
// in the middle to the room the bar gives it, so the start and the end of a
// path stay readable and the window keeps the size the user gave it. The
// whole text is the tool tip while it is cut.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    QString FullText() const { return m_fullText; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void SetFullText(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Elide();

    QString m_fullText;
};
