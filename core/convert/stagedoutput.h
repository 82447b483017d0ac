#pragma once

#include "core/convert/stagingfolders.h"
#include "core/state/conversionoptions.h"
#include "support/result.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// The outputs of one conversion are written into a hidden folder beside the
// destination and moved into place only when the conversion succeeded: a
// failed run leaves no partial file, and an output of an earlier run never
// passes for this run's. What a failed run left goes with the object, the
// emptied folder back to the folders kept for the batch; the next start
// removes both when this run is killed.
class StagedOutput
{
public:
    explicit StagedOutput(const QString &destination,
                          std::shared_ptr<StagingFolders> folders = std::make_shared<StagingFolders>(),
                          OutputPlacement placement = {});
    ~StagedOutput();
    StagedOutput(const StagedOutput &) = delete;
    StagedOutput &operator=(const StagedOutput &) = delete;

    // Why the folder could not be made; empty when it is ready.
    QString Error() const;
    // Where the conversion writes: the destination's name inside the folder.
    QString Destination() const { return m_stagedDestination; }
    // Removes what an earlier try left (a killed office's partial file, its
    // lock), so that only the next try's files are moved into place.
    void Clear();
    // Moves every file written into the destination folder, replacing older
    // files of the same name as the placement allows; the files where they
    // are now, or an error text.
    Result<QStringList> Commit();
    // The reason of a failed write, worded as a full disk when the
    // destination's disk has no room left.
    QString FailureReason(const QString &error) const;

private:
    QStringList WrittenNames() const;
    // Moves one file as a mark asks: marked, narrowed, never over a file
    // without the same mark; an error text.
    QString PlaceMarked(const QString &from, const QString &to) const;

    QString m_folder;
    const OutputPlacement m_placement;
    std::shared_ptr<StagingFolders> m_folders;
    std::unique_ptr<QTemporaryDir> m_staging;
    QString m_stagedDestination;
};
