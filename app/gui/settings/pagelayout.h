#pragma once

#include <QList>

class QGroupBox;
class QPushButton;
class QWidget;

// The shapes every settings page shares.

// The parts stacked from the top, and the page's default button at the lower right.
QWidget *SettingsPage(const QList<QWidget *> &parts, QPushButton *defaultButton);

// Widgets side by side on one line, left-aligned.
QWidget *Row(const QList<QWidget *> &widgets);

// A group holding one line of widgets.
QGroupBox *GroupWithRow(QGroupBox *group, const QList<QWidget *> &widgets);
