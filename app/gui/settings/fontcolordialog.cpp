/*
 * Puts Qt's font dialog and a colour button into one dialog with a single OK/Cancel row. The font
 * stays in the embedded dialog and is read from there, while the colour is kept here and painted
 * on the button after each change.
 */
#include "app/gui/settings/fontcolordialog.h"

#include "support/translation/translation.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FontColorDialog::FontColorDialog(const QFont &font, const QColor &color, QWidget *parent)
    : QDialog(parent)
    , m_color(color)
{
    setObjectName("FontDialogWatermark");
    setWindowTitle(Tr("Font"));
    // Qt's font dialog as a part of this one, without its own buttons.
    m_font = new QFontDialog(font, this);
    // Only Qt's own dialog can be embedded, and its buttons would compete with the row below.
    m_font->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    // A dialog is a window of its own by default; this flag turns it into a plain child that the
    // layout can place.
    m_font->setWindowFlags(Qt::Widget);
    auto *colorLabel = new QLabel(Tr("Font Color:"), this);
    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName("ButtonFontColor");
    // Keeps Enter from opening the colour choice when the button has focus.
    m_colorButton->setAutoDefault(false);
    m_colorButton->setFixedSize(64, 24);
    // The button shows a colour and no text, so a screen reader needs this name.
    m_colorButton->setAccessibleName(colorLabel->text());
    colorLabel->setBuddy(m_colorButton);
    connect(m_colorButton, &QPushButton::clicked, this, &FontColorDialog::ChooseColor);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);
    colorRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_font);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);
    ShowColor();
}

QFont FontColorDialog::SelectedFont() const
{
    return m_font->currentFont();
}

void FontColorDialog::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, QString(), QColorDialog::DontUseNativeDialog);
    // Cancelling the colour choice returns an invalid colour; the old one then stays.
    if (!chosen.isValid())
        return;
    m_color = chosen;
    ShowColor();
}

void FontColorDialog::ShowColor()
{
    // name() gives the form "#rrggbb", so pure red becomes "#ff0000".
    m_colorButton->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid palette(dark);").arg(m_color.name()));
}
