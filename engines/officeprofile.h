#pragma once

#include <QString>
#include <QTemporaryDir>

// A private user profile in a temporary folder, seeded so that the office
// skips its first-start work; removed with the object.
class OfficeProfile
{
public:
    explicit OfficeProfile(const QString &setupVersion);

    // Empty on success.
    QString Error() const { return m_error; }
    QString Path() const { return m_dir.path(); }
    // The -env:UserInstallation value.
    QString Url() const;

private:
    QTemporaryDir m_dir;
    QString m_error;
};
