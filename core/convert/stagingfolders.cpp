/*
 * Keeps a small pool of hidden temporary folders for reuse. Ownership travels with the unique_ptr:
 * Take moves a folder out of the pool, so two callers can't hold the same one, and GiveBack moves
 * it in again if it is empty. The mutex guards only the list; folders are made and deleted outside
 * the lock.
 */
#include "core/convert/stagingfolders.h"

#include "support/files/programtempfolder.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
// Two per destination folder serve a file and the Ghostscript pass of the
// one before it; a batch rarely writes into more folders at once.
constexpr std::size_t kMostKept = 4;
const QString kStagingPrefix = QStringLiteral(".qarvo-");
} // namespace

bool IsInStagingFolder(const QString &path)
{
    const QList<QStringView> parts = QStringView(path).split(u'/', Qt::SkipEmptyParts);
    // The last part is the file itself and is left out: "/out/.qarvo-a1/x.pdf" matches,
    // "/out/.qarvo-x" does not. qMin keeps the end iterator valid for an empty path.
    return std::any_of(parts.cbegin(), parts.cend() - qMin<qsizetype>(1, parts.size()),
                       [](QStringView part) { return part.startsWith(kStagingPrefix); });
}

StagingFolders::~StagingFolders()
{
    RemoveKept();
}

std::unique_ptr<QTemporaryDir> StagingFolders::Take(const QString &folder)
{
    {
        const std::lock_guard lock(m_mutex);
        for (auto kept = m_kept.begin(); kept != m_kept.end(); ++kept) {
            // The comparison is textual, so folder must be an absolute path for a kept one to be
            // found.
            if (QFileInfo((*kept)->path()).absolutePath() == folder) {
                std::unique_ptr<QTemporaryDir> staging = std::move(*kept);
                m_kept.erase(kept);
                return staging;
            }
        }
    }
    auto staging = std::make_unique<QTemporaryDir>(folder + '/' + kStagingPrefix + QStringLiteral("XXXXXX"));
    if (staging->isValid())
        RememberOutsidePath(staging->path());
    return staging;
}

void StagingFolders::GiveBack(std::unique_ptr<QTemporaryDir> staging)
{
    if (!staging->isValid())
        return;
    // A leftover file would otherwise pass for an output of the next conversion that takes this
    // folder.
    if (!QDir(staging->path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        Remove(std::move(staging));
        return;
    }
    std::unique_ptr<QTemporaryDir> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_kept.push_back(std::move(staging));
        // The fifth folder pushes out the oldest, which is deleted only after the lock is
        // released.
        if (m_kept.size() > kMostKept) {
            dropped = std::move(m_kept.front());
            m_kept.pop_front();
        }
    }
    if (dropped)
        Remove(std::move(dropped));
}

void StagingFolders::RemoveKept()
{
    std::deque<std::unique_ptr<QTemporaryDir>> kept;
    {
        const std::lock_guard lock(m_mutex);
        kept.swap(m_kept);
    }
    for (auto &staging : kept)
        Remove(std::move(staging));
}

void StagingFolders::Remove(std::unique_ptr<QTemporaryDir> staging)
{
    // The path is copied first because reset destroys the object and deletes the folder; the
    // record made in Take is dropped after that.
    const QString path = staging->path();
    staging.reset();
    ForgetOutsidePath(path);
}
