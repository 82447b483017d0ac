/*
 * Arranges widgets handed in by callers into the common shapes of the settings pages. Each widget
 * ends up as a Qt child of the page, row or group that holds it, so it is deleted along with that
 * parent.
 */
#include "app/gui/settings/pagelayout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void AddRow(QHBoxLayout *layout, const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    // The stretch takes the spare width, which keeps the widgets at the left.
    layout->addStretch();
}
} // namespace

QWidget *SettingsPage(const QList<QWidget *> &parts, QPushButton *defaultButton)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (QWidget *part : parts)
        layout->addWidget(part);
    layout->addStretch();
    // Null gives a page without a button, as BuildPdfPage wants for its tabs.
    if (defaultButton) {
        auto *buttonRow = new QHBoxLayout;
        buttonRow->addStretch();
        buttonRow->addWidget(defaultButton);
        layout->addLayout(buttonRow);
    }
    return page;
}

QWidget *Row(const QList<QWidget *> &widgets)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    AddRow(layout, widgets);
    return row;
}

QGroupBox *GroupWithRow(QGroupBox *group, const QList<QWidget *> &widgets)
{
    // The group must come without a layout, since Qt refuses a second one.
    AddRow(new QHBoxLayout(group), widgets);
    return group;
}
