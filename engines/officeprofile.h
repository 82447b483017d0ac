#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// An office started on a new profile ends once with this code and asks to be started again.
inline constexpr int kOfficeRestartExitCode = 81;

// A private user profile in a temporary folder, seeded so that the office
// skips its first-start work; removed with the object.
class OfficeProfile
{
public:
    explicit OfficeProfile(const QString &setupVersion);

    // Empty on success.
    QString Error() const { return m_error; }
    QString Path() const { return m_dir.path(); }
    // The office's own temporary folder (its TMPDIR), inside the profile.
    QString TempPath() const { return m_dir.path() + "/tmp"; }
    // The -env:UserInstallation value.
    QString Url() const;

private:
    QTemporaryDir m_dir;
    QString m_error;
};

// The switches of a private office on the profile: headless and invisible,
// no recovery, logo, start centre or lock check.
QStringList PrivateOfficeArguments(const OfficeProfile &profile);
