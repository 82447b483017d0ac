/*
 * Holds INI settings in memory with SimpleIni and carries them from and to one file. The
 * constructor loads the file through Reload; after that the read and write methods touch memory
 * only, and changes reach the disk when Save is called. Integers and booleans are stored as text
 * by way of WriteString and ReadString. m_stored holds the file's bytes as last read or written,
 * which lets Save skip needless writes.
 */
#include "support/text/inifile.h"

#include <QFile>
#include <QSaveFile>
// Values are kept as UTF-8 bytes; no wide-character conversion is wanted.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

struct IniData : CSimpleIniA
{
    IniData()
        : CSimpleIniA(/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false)
    {
        // "name=value" without blanks around "=", as the files have always been written.
        SetSpaces(false);
    }
};

IniFile::IniFile(QString path)
    : m_path(std::move(path))
    , m_ini(std::make_unique<IniData>())
{
    Reload();
}

// Defined here because unique_ptr needs the complete IniData to delete it, and the header only
// declares that type.
IniFile::~IniFile() = default;

void IniFile::Reload()
{
    // LoadData adds to what is already there, so old entries must go first. Clearing both before
    // the open also makes an unreadable file count as empty.
    m_ini->Reset();
    m_stored.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    m_ini->LoadData(data.constData(), size_t(data.size()));
    // These are the raw bytes, so a file laid out differently from SimpleIni's output is rewritten
    // by the next Save even when no value changed.
    m_stored = data.toStdString();
}

bool IniFile::Save() const
{
    std::string text;
    if (m_ini->Save(text) < 0)
        return false;
    // Every start saves its settings; most of the time nothing has changed.
    if (text == m_stored && QFile::exists(m_path))
        return true;
    // Write-then-rename so that a crash never leaves half a settings file.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no test here: QSaveFile remembers a failed write, and commit then returns
    // false and leaves the old file in place.
    file.write(text.data(), qint64(text.size()));
    if (!file.commit())
        return false;
    // Set only after the commit, so a failed save is tried again next time.
    m_stored = text;
    return true;
}

bool IniFile::HasSection(const QString &section) const
{
    return m_ini->GetSection(section.toUtf8().constData()) != nullptr;
}

bool IniFile::HasValue(const QString &section, const QString &name) const
{
    return m_ini->GetValue(section.toUtf8().constData(), name.toUtf8().constData()) != nullptr;
}

QString IniFile::ReadString(const QString &section, const QString &name, const QString &fallback) const
{
    const char *value = m_ini->GetValue(section.toUtf8().constData(), name.toUtf8().constData());
    // A value that is present but empty is returned as empty; the fallback is for a missing one.
    return value ? QString::fromUtf8(value) : fallback;
}

int IniFile::ReadInteger(const QString &section, const QString &name, int fallback) const
{
    bool ok = false;
    // A missing, empty or partly numeric value such as "12px" fails the conversion and gives the
    // fallback.
    const int value = ReadString(section, name, QString()).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool IniFile::ReadBool(const QString &section, const QString &name, bool fallback) const
{
    // A stored word such as "true" is no number, so it gives the fallback too.
    return ReadInteger(section, name, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    m_ini->SetValue(section.toUtf8().constData(), name.toUtf8().constData(), value.toUtf8().constData());
}

void IniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteString(section, name, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteInteger(section, name, value ? 1 : 0);
}

void IniFile::EraseSection(const QString &section)
{
    // A null name deletes the whole section with its values.
    m_ini->Delete(section.toUtf8().constData(), nullptr);
}
