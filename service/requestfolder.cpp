/*
 * Gives a request its own temporary folder with two subfolders and turns a client's file name into
 * one usable inside them. The constructor makes the three folders in order and stops at the first
 * failure, so IsValid means that all of them exist.
 */
#include "service/requestfolder.h"

#include "support/files/programtempfolder.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {
constexpr qsizetype kLongestNameBytes = 200;

// Fails when the path already exists, so true means a newly made folder.
bool MakePrivateFolder(const QString &path)
{
    return ::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}
} // namespace

RequestFolder::RequestFolder()
    : m_dir(TempFolder() + QStringLiteral("request-XXXXXX"))
{
    // QTemporaryDir makes its folder with mode 0700.
    m_valid = m_dir.isValid() && MakePrivateFolder(InputFolder()) && MakePrivateFolder(OutputFolder());
}

QString SafeBaseName(const QString &clientName)
{
    // Either separator ends a folder part: "C:\docs\a.pdf" and "x/a.pdf" both become "a.pdf".
    QString name = clientName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.toUtf8().size() > kLongestNameBytes) {
        const QString suffix = QFileInfo(name).suffix().left(16);
        QString stem = name.left(name.size() - (suffix.isEmpty() ? 0 : suffix.size() + 1));
        while (!stem.isEmpty() && stem.toUtf8().size() + suffix.size() + 1 > kLongestNameBytes)
            stem.chop(1);
        // A cut between the two halves of a surrogate pair leaves half a letter.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
        name = suffix.isEmpty() ? stem : stem + '.' + suffix;
    }
    // Trimming can bring a dot to the front again: " .x" is ".x" by now and becomes "document".
    return name.isEmpty() || name.startsWith(QLatin1Char('.')) ? QStringLiteral("document") : name;
}
