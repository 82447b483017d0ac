#pragma once

#include <QList>
#include <QString>

// The kind of a reported change of a file name.
enum class FileOperation { Added, Removed, Renamed };

// "Added", "Removed", "Renamed".
QString FileOperationName(FileOperation operation);

// One change as the system reports it, relative to the watched folder
// (sub-folder parts included). A rename is a MovedFrom and a MovedTo that
// share a cookie.
struct RawChange
{
    enum Kind { Created, Deleted, MovedFrom, MovedTo };
    Kind kind = Created;
    QString name;
    quint32 cookie = 0;
};

// One change as the watch reports it: full paths.
struct FileChange
{
    FileOperation operation = FileOperation::Added;
    QString newFileName;
    QString oldFileName; // the name before a rename, else empty
    bool operator==(const FileChange &other) const = default;
};

// True when the file filters let the name through: filters empty or "*.*",
// or the name's extension (from its last dot, the dot included) occurs in the
// filters text, ASCII letters compared without regard to case. A name without
// extension passes only the first two cases.
bool PassesFileFilters(const QString &name, const QString &fileFilters);

// Turns one batch of system changes into the changes the watch reports, in
// the order they happened: a MovedFrom and a MovedTo with the same cookie
// make one rename; a MovedTo alone (moved in from outside) is an addition and
// a MovedFrom alone (moved out) a removal. A change reported twice in the
// batch is reported once; names the filters refuse are left out.
// folder ends in "/".
QList<FileChange> DecodeChangeBatch(const QList<RawChange> &changes, const QString &folder,
                                    const QString &fileFilters);
