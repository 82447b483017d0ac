#pragma once

#include <QString>
#include <memory>
#include <string>

struct IniData;

// An INI file whose section and value names are kept verbatim: section names
// may hold a backslash and value names may hold blanks. Values are UTF-8.
class IniFile
{
public:
    explicit IniFile(QString path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &Path() const { return m_path; }

    // Reads the file again; a missing or unreadable file reads as empty.
    void Reload();
    // Writes the file; returns false when it cannot be written. A file that
    // already holds these settings, as read or written last, is left alone.
    bool Save() const;

    bool HasSection(const QString &section) const;
    bool HasValue(const QString &section, const QString &name) const;
    QString ReadString(const QString &section, const QString &name, const QString &fallback) const;
    int ReadInteger(const QString &section, const QString &name, int fallback) const;
    // True when the stored number is not 0.
    bool ReadBool(const QString &section, const QString &name, bool fallback) const;

    void WriteString(const QString &section, const QString &name, const QString &value);
    void WriteInteger(const QString &section, const QString &name, int value);
    void WriteBool(const QString &section, const QString &name, bool value);
    void EraseSection(const QString &section);

private:
    QString m_path;
    std::unique_ptr<IniData> m_ini;
    mutable std::string m_stored;
};
