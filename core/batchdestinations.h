#pragma once

#include <QHash>
#include <QString>

// The destinations written in the running batch, each with the source that
// took it, so that a later source mapping to the same file never overwrites
// an output (and, with delete-source on, never loses two documents in one).
class BatchDestinations
{
public:
    void Clear() { m_sources.clear(); }
    // The source whose output already took this destination; empty when free.
    QString TakenBy(const QString &destination) const;
    void Record(const QString &destination, const QString &source);

private:
    QHash<QString, QString> m_sources;
};
