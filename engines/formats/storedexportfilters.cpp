#include "engines/formats/storedexportfilters.h"

#include "engines/bridge/officeinstallation.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

// Names, sizes and times of the files the filter list is read from.
QByteArray FilterSources()
{
    QByteArray sources;
    const QString share = InstalledOffice().programDir + QStringLiteral("/../share/");
    for (const QString &folder : {share + "registry", share + "extensions"}) {
        QDirIterator files(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file = files.nextFileInfo();
            sources += QFile::encodeName(file.filePath()) + ' ' + QByteArray::number(file.size()) + ' '
                + QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + '\n';
        }
    }
    for (const char *language : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        sources += QByteArray(language) + '=' + qgetenv(language) + '\n';
    return sources;
}

QString StoreFile()
{
    const QString path = InstallationCachePath(QStringLiteral("writer-export-filters-"), FilterSources());
    return path.isEmpty() ? path : path + QStringLiteral(".txt");
}

} // namespace

std::optional<QList<WriterExportFilter>> StoredWriterExportFilters()
{
    QFile file(StoreFile());
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<WriterExportFilter> filters;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // A damaged file is no list: the office is asked again.
        if (fields.size() != 3)
            return std::nullopt;
        filters.append({QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
    }
    if (filters.isEmpty())
        return std::nullopt;
    return filters;
}

void StoreWriterExportFilters(const QList<WriterExportFilter> &filters)
{
    QByteArray text;
    for (const WriterExportFilter &filter : filters) {
        const QStringList fields{filter.name, filter.uiName, filter.extension};
        // A field that holds a separator could not be read back as it was.
        if (std::any_of(fields.begin(), fields.end(), [](const QString &field) {
                return field.contains('\t') || field.contains('\n');
            }))
            return;
        text += fields.join('\t').toUtf8() + '\n';
    }
    const QString path = StoreFile();
    if (text.isEmpty() || path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // Written whole or not at all: other runs may read it at any time.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
        file.commit();
}
