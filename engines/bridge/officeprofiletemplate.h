#pragma once

#include <QString>

// The user folder of a profile that has been through the office's first
// start, kept between runs. An office on a new profile syncs its bundled
// extensions, ends with kOfficeRestartExitCode and must be started again; one
// on a copy of this folder starts once, which saves most of a start-up.
class OfficeProfileTemplate
{
public:
    // folder: where the template lives; empty for none.
    explicit OfficeProfileTemplate(QString folder);

    // Copies the template into userFolder (which must not exist yet); false,
    // with nothing left behind, when there is no usable template.
    bool CopyTo(const QString &userFolder) const;
    // Makes userFolder the template, in place of any earlier one. Other runs
    // may copy at the same time, so the new folder appears by one rename.
    void SaveFrom(const QString &userFolder) const;
    // Removes the template, e.g. after an office started on a copy failed.
    void Discard() const;

private:
    QString m_folder;
};

// The template for the installed office and the given profile seed, in the
// user's cache folder. Its name changes with the office's binary and the
// seed, so an updated office never starts on an old template.
OfficeProfileTemplate InstalledOfficeProfileTemplate(const QByteArray &seed);
