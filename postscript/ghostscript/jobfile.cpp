#include "postscript/ghostscript/jobfile.h"

#include "support/files/programtempfolder.h"
#include "support/translation/translation.h"

#include <QTemporaryFile>

QString SaveJobFile(const QString &nameTemplate, const QByteArray &bytes, std::unique_ptr<QTemporaryFile> &file)
{
    file.reset();
    // QTemporaryFile creates the file readable by its owner only and removes it on destruction.
    auto saved = std::make_unique<QTemporaryFile>(TempFolder() + nameTemplate);
    if (!saved->open())
        return Tr("can not save %1").arg(saved->fileTemplate());
    if (saved->write(bytes) != bytes.size() || !saved->flush())
        return Tr("can not save %1").arg(saved->fileName());
    saved->close();
    file = std::move(saved);
    return QString();
}
