/*
 * Keeps one claim per output file under its cleaned absolute path, so that different spellings of
 * one path meet in the same entry.
 */
#include "core/batch/batchdestinations.h"

#include <QDir>

namespace {
QString Key(const QString &destination)
{
    return QDir::cleanPath(QDir().absoluteFilePath(destination));
}
} // namespace

QString BatchDestinations::TakenBy(const QString &destination) const
{
    return m_claims.value(Key(destination)).source;
}

bool BatchDestinations::IsWritten(const QString &destination) const
{
    return m_claims.value(Key(destination)).written;
}

void BatchDestinations::Record(const QString &destination, const QString &source)
{
    m_claims.insert(Key(destination), Claim{source, false});
}

void BatchDestinations::Settle(const QString &destination, const QString &source, bool written)
{
    const auto claim = m_claims.find(Key(destination));
    // Only the source that holds the claim may settle it, so one that was refused the name cannot
    // free it.
    if (claim == m_claims.end() || claim->source != source)
        return;
    if (written)
        claim->written = true;
    else
        m_claims.erase(claim);
}
