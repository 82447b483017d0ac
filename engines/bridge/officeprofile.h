#pragma once

#include "engines/bridge/officeprofiletemplate.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// An office started on a new profile ends once with this code and asks to be started again.
inline constexpr int kOfficeRestartExitCode = 81;

// A private user profile in a temporary folder: a copy of the template when
// there is one, else seeded so that the office skips its first-start work;
// removed with the object.
class OfficeProfile
{
public:
    OfficeProfile(const QByteArray &seed, OfficeProfileTemplate profileTemplate);

    // Empty on success.
    QString Error() const { return m_error; }
    QString Path() const { return m_dir.path(); }
    // The office's own temporary folder (its TMPDIR), inside the profile.
    QString TempPath() const { return m_dir.path() + "/tmp"; }
    // The -env:UserInstallation value.
    QString Url() const;

    // The office on this profile ended asking to be started again: what it
    // did so far is the first-start work a template saves the next profiles.
    // A template that still needed it was out of date, and is replaced.
    void KeepAsTemplate() const;
    // An office on a copy of the template failed to start: later profiles
    // start from the seed.
    void DropTemplate() const;

private:
    QString UserPath() const { return m_dir.path() + "/user"; }

    QTemporaryDir m_dir;
    OfficeProfileTemplate m_template;
    bool m_fromTemplate = false;
    QString m_error;
};

// A profile for the installed office, a copy of its template when there is one.
std::unique_ptr<OfficeProfile> InstalledOfficeProfile();

// The switches of a private office on the profile: headless and invisible,
// no recovery, logo, start centre or lock check.
QStringList PrivateOfficeArguments(const OfficeProfile &profile);
