#pragma once

#include <QStringList>

class QMessageBox;

// Fills the box that ends a window batch: "OK, Convert Complete!" or the
// error summary. Many error lines go into the box's scrollable details, so
// the box always fits the screen with its button on it.
void FillBatchResultBox(QMessageBox &box, const QStringList &errorLines);
