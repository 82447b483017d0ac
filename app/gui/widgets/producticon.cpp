#include "app/gui/widgets/producticon.h"

#include <QFile>

QIcon ProductIcon()
{
    QIcon icon;
    for (int size : {16, 32, 64, 256})
        icon.addFile(QStringLiteral(":/icons/product-%1.png").arg(size), QSize(size, size));
    return icon;
}

// The build renders as many frames as one turn of the arrows takes.
QList<QIcon> BusyFrames()
{
    QList<QIcon> frames;
    for (int frame = 0;; ++frame) {
        const QString path = QStringLiteral(":/icons/busy-%1.png").arg(frame);
        if (!QFile::exists(path))
            return frames;
        frames << QIcon(path);
    }
}
