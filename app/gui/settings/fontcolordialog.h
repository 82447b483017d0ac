#pragma once

#include <QColor>
#include <QDialog>

class QFontDialog;
class QPushButton;

// The watermark's font dialog: Qt's font choice with the font colour beside
// it, so that both are picked in one place.
class FontColorDialog : public QDialog
{
    Q_OBJECT
public:
    FontColorDialog(const QFont &font, const QColor &color, QWidget *parent = nullptr);

    QFont SelectedFont() const;
    QColor SelectedColor() const { return m_color; }
    QPushButton *ColorButton() const { return m_colorButton; }

private:
    void ChooseColor();
    void ShowColor();

    QFontDialog *m_font;
    QPushButton *m_colorButton;
    QColor m_color;
};
