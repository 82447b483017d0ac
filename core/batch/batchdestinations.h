#pragma once

#include <QHash>
#include <QString>

// The destinations of the running batch, each with the source that took it,
// so that a later source mapping to the same file never overwrites an output
// (and, with delete-source on, never loses two documents in one). A source
// takes its destination when it is named to it; the name stays taken only
// once the output was written, and a failed source leaves it free.
class BatchDestinations
{
public:
    void Clear() { m_claims.clear(); }
    // The source that took this destination; empty when free.
    QString TakenBy(const QString &destination) const;
    // Whether the output of the source that took it was written.
    bool IsWritten(const QString &destination) const;
    void Record(const QString &destination, const QString &source);
    // The source's conversion ended: its destination stays taken when it was written.
    void Settle(const QString &destination, const QString &source, bool written);

private:
    struct Claim
    {
        QString source;
        bool written = false;
    };
    QHash<QString, Claim> m_claims;
};
