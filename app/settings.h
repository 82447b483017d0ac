#pragma once

#include "app/start/officecount.h"
#include "core/convert/officesession.h"
#include "support/text/inifile.h"

#include <QString>

// "set.ini": every value of the product's one section, with its default.
// Every change is written at once; errors while reading or writing are
// ignored, so the program runs on with what it has.
class Settings
{
public:
    static const QString kSection;

    // defaultOfficeProcesses: the offices when set.ini names no number.
    explicit Settings(const QString &filePath, int defaultOfficeProcesses = DefaultOfficeProcesses(ThisMachine()));

    // Reads every value, or on a first start (no section) takes the defaults;
    // then writes every value back.
    // Returns true when the section existed.
    bool LoadSettings();

    QString Language() const { return m_language; }
    bool AutoRunAtStartup() const { return m_autoRunAtStartup; }
    bool AutoStartWatchWhenRun() const { return m_autoStartWatch; }
    bool MinimizedTrayIcon() const { return m_minimizedTrayIcon; }
    bool DeleteSourceAfterConversion() const { return m_deleteSource; }
    bool CreateLogFile() const { return m_createLogFile; }
    QString ManualDestinationFileFormat() const { return m_manualDestinationFormat; }
    int TextFileDelimitedFormat() const { return m_textDelimitedFormat; }
    bool AddToRightPopupMenu() const { return m_addToRightPopupMenu; }
    bool AutoCheckUpdateInformation() const { return m_autoCheckUpdate; }
    // Bounds on waits for other programs, in seconds.
    int ProgramTimeoutSeconds() const { return m_programTimeoutSeconds; }
    int OfficeTimeoutSeconds() const { return m_officeTimeoutSeconds; }
    // How long a watched file's size and time must stay the same before it
    // is converted (writers on other machines hold no file open here).
    int WatchSettleMilliseconds() const { return m_watchSettleMilliseconds; }
    // Offices converting side by side; 1 converts file after file in one
    // office. Without a number in set.ini, what this machine holds; that
    // number is never written there, so a copied file pins no other machine.
    int OfficeProcesses() const { return m_officeProcesses; }
    // An office is replaced between files after this many documents, or once
    // its resident memory passes this many megabytes; 0 turns that off.
    int OfficeRecycleDocuments() const { return m_officeRecycleDocuments; }
    int OfficeRecycleMegabytes() const { return m_officeRecycleMegabytes; }
    // An office whose resident memory passes this many megabytes under a
    // file is ended, the file failed; without a number in set.ini, the
    // available memory shared by the offices.
    int OfficeLimitMegabytes() const { return m_officeLimitMegabytes; }
    // How long an automation start stays after its last call was answered.
    int AutomationGraceSeconds() const { return m_automationGraceSeconds; }
    // How long a farm job may be held by a worker that shows no sign of life
    // before another worker takes it over.
    int FarmClaimSeconds() const { return m_farmClaimSeconds; }
    // The password of the farm's Redis server; empty when it needs none.
    QString FarmPassword() const { return m_farmPassword; }
    // The secret the farm's submitters and workers share, under which jobs
    // and results are signed and passwords sealed; empty when none is set.
    QString FarmSecret() const { return m_farmSecret; }
    // The folders a worker converts in, separated by ";".
    QString FarmRoots() const { return m_farmRoots; }
    // The bearer token every request to the HTTP service needs; empty: none
    // (then it listens on loopback addresses only).
    QString ServiceToken() const { return m_serviceToken; }
    // The largest document the service takes, and how many of its requests
    // may wait for each office before more are told to come back later.
    int ServiceMaxUploadMegabytes() const { return m_serviceMaxUploadMegabytes; }
    int ServiceQueueLimit() const { return m_serviceQueueLimit; }

    void SetLanguage(const QString &code);
    void SetAutoRunAtStartup(bool on);
    void SetAutoStartWatchWhenRun(bool on);
    void SetMinimizedTrayIcon(bool on);
    void SetDeleteSourceAfterConversion(bool on);
    void SetCreateLogFile(bool on);
    void SetManualDestinationFileFormat(const QString &formatNumber);
    void SetTextFileDelimitedFormat(int index);

    // Writes the file again (at the end of the program).
    void Flush();

private:
    void StoreBool(const char *name, bool &field, bool value);
    void WriteString(const char *name, const QString &value);
    // Writes every value but the language and the stored format choice.
    void WriteValues();

    IniFile m_file;
    QString m_language;
    bool m_autoRunAtStartup = false;
    bool m_autoStartWatch = true;
    bool m_minimizedTrayIcon = false;
    bool m_deleteSource = false;
    bool m_createLogFile = true;
    QString m_manualDestinationFormat;
    int m_textDelimitedFormat = -1;
    bool m_addToRightPopupMenu = true;
    bool m_autoCheckUpdate = false;
    int m_programTimeoutSeconds = 600;
    int m_officeTimeoutSeconds = 120;
    int m_watchSettleMilliseconds = 1000;
    int m_officeProcesses;
    int m_officeRecycleDocuments = OfficeRecycling().documents;
    int m_officeRecycleMegabytes = OfficeRecycling().megabytes;
    int m_officeLimitMegabytes = 0;
    int m_automationGraceSeconds = 10;
    int m_farmClaimSeconds = 600;
    QString m_farmPassword;
    QString m_farmSecret;
    QString m_farmRoots;
    QString m_serviceToken;
    int m_serviceMaxUploadMegabytes = 100;
    int m_serviceQueueLimit = 4;
};
