#pragma once

#include <QString>

// The logon entry: an XDG autostart file that starts the program, by its full
// path and without arguments, when the user logs on.
class LogonEntry
{
public:
    // The user's entry, "~/.config/autostart/qarvo-document-converter.desktop".
    LogonEntry();
    explicit LogonEntry(QString filePath);

    QString FilePath() const { return m_filePath; }

    // On: writes the entry for the program at programPath (replacing an entry
    // written for another path); off: removes it. False when the file could
    // not be written or removed.
    bool Update(bool on, const QString &programPath) const;

    // The Exec value that runs exactly that file: quoted and escaped as the
    // desktop entry format asks when the path holds blanks or reserved characters.
    static QString ExecValue(const QString &programPath);

private:
    QString m_filePath;
};
