#pragma once

#include "support/result.h"

#include <QString>
#include <QStringList>

// The folders a farm worker converts in ("Farm Roots" in its set.ini). A job
// names its paths itself, so a path counts as inside only by its real place:
// every link resolved, no ".." step. Outside them the worker neither reads
// nor writes, whatever its own rights would allow.
class FarmRoots
{
public:
    // Folders separated by ";", each absolute and existing; an error text
    // when none is given or one is not such a folder.
    static Result<FarmRoots> Read(const QString &text);

    const QStringList &Folders() const { return m_folders; }
    // Why the path may not be used; empty when it lies inside a root. A path
    // that does not exist yet counts by the real place of its nearest
    // existing folder.
    QString Refusal(const QString &path) const;

private:
    bool Holds(const QString &realPath) const;

    QStringList m_folders; // real paths
};
