#pragma once

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A temporary folder of one running program below a system folder, holding
// a lock of that program. Every child program and every temporary file lives
// below it, so what a killed run left is found at the next start by its lock,
// which names a program that is gone.
class ProgramTempFolder
{
public:
    explicit ProgramTempFolder(const QString &systemFolder);
    // Removes the folder, unless something in it was kept on purpose (a print
    // file whose finish failed): then it stays with its lock for the next start.
    ~ProgramTempFolder();
    ProgramTempFolder(const ProgramTempFolder &) = delete;
    ProgramTempFolder &operator=(const ProgramTempFolder &) = delete;

    bool IsValid() const { return m_valid; }
    // Ends in "/".
    QString Path() const { return m_dir.path() + '/'; }
    // Removes the folders that ended runs of this program by this user left
    // beside this one, with the outside folders they remembered. Folders of
    // running programs, and anything that is not the program's, stay.
    void RemoveLeftFolders() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QLockFile> m_lock;
    bool m_valid = false;
};

// The running program's own folder below the system's temporary folder,
// ending in "/": made on first use and removed when the program ends. The
// system's folder when it cannot be made.
QString TempFolder();

// Remembers a folder outside the temporary folder (a staged output folder
// beside a destination, or the socket file of a child's pipe) while it is in
// use, so that the next start removes it when this run is killed. Forget it
// once it is gone.
void RememberOutsidePath(const QString &path);
void ForgetOutsidePath(const QString &path);

// Removes what killed runs of this program left in the system's temporary
// folder, and their staged output folders.
void RemoveLeftTemporaryFolders();
