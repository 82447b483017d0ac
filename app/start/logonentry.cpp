#include "app/start/logonentry.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const char kEntryFileName[] = "qarvo-document-converter.desktop";
// Characters that make the desktop entry format ask for a quoted argument.
const QString kReservedCharacters = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
} // namespace

LogonEntry::LogonEntry()
    : LogonEntry(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart/" +
                 kEntryFileName)
{
}

LogonEntry::LogonEntry(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString LogonEntry::ExecValue(const QString &programPath)
{
    // A literal "%" would start a field code.
    QString value = QString(programPath).replace('%', "%%");
    if (std::none_of(value.cbegin(), value.cend(), [](QChar c) { return kReservedCharacters.contains(c); }))
        return value;
    QString quoted;
    for (const QChar c : value) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    // The file format's own escape doubles each backslash of the quoted form.
    return '"' + quoted.replace('\\', "\\\\") + '"';
}

bool LogonEntry::Update(bool on, const QString &programPath) const
{
    if (!on)
        return !QFileInfo::exists(m_filePath) || QFile::remove(m_filePath);
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Qarvo Document Converter COM\n"
               "Icon=qarvo-converter\n"
               "Terminal=false\n"
               // Where the program is gone, the desktop skips the entry.
               "TryExec=" + QString(programPath).replace('\\', "\\\\").toUtf8() + "\n"
               "Exec=" + ExecValue(programPath).toUtf8() + "\n");
    return file.commit();
}
