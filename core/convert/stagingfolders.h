#pragma once

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <mutex>

// True for a path that lies inside a staging folder: such a file is an
// output still being written, never a file of the user's.
bool IsInStagingFolder(const QString &path);

// Hidden staging folders beside destinations, kept empty between the files
// of a batch: a folder made and removed for every file cost more than the
// rest of this program's own work on it (the file system searches its inode
// table for each new folder). Safe to use from several threads.
class StagingFolders
{
public:
    StagingFolders() = default;
    ~StagingFolders();
    StagingFolders(const StagingFolders &) = delete;
    StagingFolders &operator=(const StagingFolders &) = delete;

    // An empty staging folder in folder: one kept there, or a new one,
    // which may be invalid (its errorString says why).
    std::unique_ptr<QTemporaryDir> Take(const QString &folder);
    // Keeps an emptied staging folder for the next Take in its folder;
    // removes one that is not empty.
    void GiveBack(std::unique_ptr<QTemporaryDir> staging);
    // Removes the folders kept: the batch that used them has ended.
    void RemoveKept();

private:
    static void Remove(std::unique_ptr<QTemporaryDir> staging);

    std::mutex m_mutex;
    std::deque<std::unique_ptr<QTemporaryDir>> m_kept;
};
