/*
 * Remembers which source took each destination, keyed by cleaned absolute path, so that
 * "out/../a.pdf" and "a.pdf" count as one file.
 */
#include "core/batchdestinations.h"

#include <QDir>

namespace {
QString Key(const QString &destination)
{
    return QDir::cleanPath(QDir().absoluteFilePath(destination));
}
} // namespace

QString BatchDestinations::TakenBy(const QString &destination) const
{
    return m_sources.value(Key(destination));
}

void BatchDestinations::Record(const QString &destination, const QString &source)
{
    m_sources.insert(Key(destination), source);
}
