/*
 * Keeps the program's settings in one section of an ini file and mirrors them in members.
 * LoadSettings reads the section, replaces unusable numbers by the value held before, and writes
 * the result back; a missing section is created from the current values. The setters change a
 * member and save the file at once, so memory and file move together. StoreBool and WriteString
 * are the shared steps behind them.
 */
#include "app/settings.h"


namespace {
// These names are the file's format. Changing one makes a stored value count as absent, so the
// fallback takes its place.
const char kLanguage[] = "Language";
const char kAutoRun[] = "Auto Run At Startup";
const char kAutoStartWatch[] = "Auto Start Watch When Run";
const char kMinimized[] = "Minimized TrayIcon";
const char kDeleteSource[] = "Delete Source File After Conversion";
const char kCreateLog[] = "Create Log File";
const char kManualFormat[] = "Manual Destination File Format";
const char kTextDelimited[] = "Text File Delimited Format";
const char kRightPopup[] = "Add to Right Popup Menu";
const char kCheckUpdate[] = "Auto Check Update Information";
const char kProgramTimeout[] = "Program Timeout Seconds";
const char kOfficeTimeout[] = "Office Timeout Seconds";
const char kWatchSettle[] = "Watch Settle Milliseconds";
const char kOfficeProcesses[] = "Office Processes";
const char kOfficeRecycleDocuments[] = "Office Recycle Documents";
const char kOfficeRecycleMegabytes[] = "Office Recycle Megabytes";
const char kOfficeLimitMegabytes[] = "Office Limit Megabytes";
const char kAutomationGrace[] = "Automation Grace Seconds";
const char kFarmClaim[] = "Farm Claim Seconds";
const char kFarmPassword[] = "Farm Password";
const char kFarmSecret[] = "Farm Secret";
const char kFarmRoots[] = "Farm Roots";
const char kServiceToken[] = "Service Token";
const char kServiceMaxUpload[] = "Service Max Upload Megabytes";
const char kServiceQueueLimit[] = "Service Queue Limit";
} // namespace

// The escaped backslash is a single one in the file's section name.
const QString Settings::kSection = QStringLiteral("Tarnwick\\Qarvo Document Converter COM");

// Reads nothing yet: until LoadSettings runs, the members hold their defaults. The office count's
// default comes from the caller.
Settings::Settings(const QString &filePath, int defaultOfficeProcesses)
    : m_file(filePath)
    , m_officeProcesses(defaultOfficeProcesses)
{
}

// Returns false when the section was missing and has just been written, true when values were
// read. In the first case the members stay as they were.
bool Settings::LoadSettings()
{
    m_file.Reload();
    if (!m_file.HasSection(kSection)) {
        WriteValues();
        return false;
    }
    // The member itself is the fallback in these reads, so an absent key leaves its value as it
    // is.
    m_language = m_file.ReadString(kSection, kLanguage, m_language);
    m_autoRunAtStartup = m_file.ReadBool(kSection, kAutoRun, m_autoRunAtStartup);
    m_autoStartWatch = m_file.ReadBool(kSection, kAutoStartWatch, m_autoStartWatch);
    m_minimizedTrayIcon = m_file.ReadBool(kSection, kMinimized, m_minimizedTrayIcon);
    m_deleteSource = m_file.ReadBool(kSection, kDeleteSource, m_deleteSource);
    m_createLogFile = m_file.ReadBool(kSection, kCreateLog, m_createLogFile);
    m_manualDestinationFormat = m_file.ReadString(kSection, kManualFormat, m_manualDestinationFormat);
    m_textDelimitedFormat = m_file.ReadInteger(kSection, kTextDelimited, m_textDelimitedFormat);
    m_addToRightPopupMenu = m_file.ReadBool(kSection, kRightPopup, m_addToRightPopupMenu);
    m_autoCheckUpdate = m_file.ReadBool(kSection, kCheckUpdate, m_autoCheckUpdate);
    // Bounds below one second would fail every conversion: keep the default then.
    const int programTimeout = m_file.ReadInteger(kSection, kProgramTimeout, m_programTimeoutSeconds);
    const int officeTimeout = m_file.ReadInteger(kSection, kOfficeTimeout, m_officeTimeoutSeconds);
    // A stored 0 or -5 fails this test and the former value stays. WriteValues then puts that
    // value into the file over the unusable one.
    if (programTimeout > 0)
        m_programTimeoutSeconds = programTimeout;
    if (officeTimeout > 0)
        m_officeTimeoutSeconds = officeTimeout;
    const int watchSettle = m_file.ReadInteger(kSection, kWatchSettle, m_watchSettleMilliseconds);
    // Here 0 is a valid value, unlike for the timeouts above; a negative one is ignored.
    if (watchSettle >= 0)
        m_watchSettleMilliseconds = watchSettle;
    // Fewer than one office would convert nothing: keep the default then.
    const int officeProcesses = m_file.ReadInteger(kSection, kOfficeProcesses, m_officeProcesses);
    if (officeProcesses > 0)
        m_officeProcesses = officeProcesses;
    // 0 turns a recycling trigger off; below that keeps the default.
    const int recycleDocuments = m_file.ReadInteger(kSection, kOfficeRecycleDocuments, m_officeRecycleDocuments);
    if (recycleDocuments >= 0)
        m_officeRecycleDocuments = recycleDocuments;
    const int recycleMegabytes = m_file.ReadInteger(kSection, kOfficeRecycleMegabytes, m_officeRecycleMegabytes);
    if (recycleMegabytes >= 0)
        m_officeRecycleMegabytes = recycleMegabytes;
    // Read, never written back: the default follows this machine's memory.
    const int limitMegabytes = m_file.ReadInteger(kSection, kOfficeLimitMegabytes, 0);
    // Needs the final office count, so it comes after that has been read. An absent key reads as 0
    // and gets the machine's default, while 2048 is taken as it is.
    m_officeLimitMegabytes =
        limitMegabytes > 0 ? limitMegabytes : DefaultOfficeLimitMegabytes(ThisMachine(), m_officeProcesses);
    // No grace at all would end a start before its first call arrives.
    const int automationGrace = m_file.ReadInteger(kSection, kAutomationGrace, m_automationGraceSeconds);
    if (automationGrace > 0)
        m_automationGraceSeconds = automationGrace;
    // A bound of nothing would take jobs from workers that are converting them.
    const int farmClaim = m_file.ReadInteger(kSection, kFarmClaim, m_farmClaimSeconds);
    if (farmClaim > 0)
        m_farmClaimSeconds = farmClaim;
    // Read, never written back: only the one who keeps the farm puts them there.
    m_farmPassword = m_file.ReadString(kSection, kFarmPassword, QString());
    // The fallback for these strings is empty and not the current value, so a key taken out of the
    // file clears its setting at the next load.
    m_farmSecret = m_file.ReadString(kSection, kFarmSecret, QString());
    m_farmRoots = m_file.ReadString(kSection, kFarmRoots, QString());
    m_serviceToken = m_file.ReadString(kSection, kServiceToken, QString());
    const int maxUpload = m_file.ReadInteger(kSection, kServiceMaxUpload, m_serviceMaxUploadMegabytes);
    // The upload limit has to be at least 1; anything lower keeps the former one.
    if (maxUpload > 0)
        m_serviceMaxUploadMegabytes = maxUpload;
    const int queueLimit = m_file.ReadInteger(kSection, kServiceQueueLimit, m_serviceQueueLimit);
    // Also at least 1. RunHttpService multiplies this by the number of offices to get how many
    // requests may wait.
    if (queueLimit > 0)
        m_serviceQueueLimit = queueLimit;
    // Every value goes back, so a section missing some gets them filled in.
    WriteValues();
    return true;
}

// Writes the members back and saves once at the end. Language, manual format, office count, office
// limit, the farm's password, secret and roots, and the service token are left out, so a key of
// theirs that is missing stays missing. A new setting that should appear in the file by itself
// needs a line here as well as in LoadSettings.
void Settings::WriteValues()
{
    m_file.WriteBool(kSection, kAutoRun, m_autoRunAtStartup);
    m_file.WriteBool(kSection, kAutoStartWatch, m_autoStartWatch);
    m_file.WriteBool(kSection, kMinimized, m_minimizedTrayIcon);
    m_file.WriteBool(kSection, kDeleteSource, m_deleteSource);
    m_file.WriteBool(kSection, kCreateLog, m_createLogFile);
    m_file.WriteInteger(kSection, kTextDelimited, m_textDelimitedFormat);
    m_file.WriteBool(kSection, kRightPopup, m_addToRightPopupMenu);
    m_file.WriteBool(kSection, kCheckUpdate, m_autoCheckUpdate);
    m_file.WriteInteger(kSection, kProgramTimeout, m_programTimeoutSeconds);
    m_file.WriteInteger(kSection, kOfficeTimeout, m_officeTimeoutSeconds);
    m_file.WriteInteger(kSection, kWatchSettle, m_watchSettleMilliseconds);
    m_file.WriteInteger(kSection, kOfficeRecycleDocuments, m_officeRecycleDocuments);
    m_file.WriteInteger(kSection, kOfficeRecycleMegabytes, m_officeRecycleMegabytes);
    m_file.WriteInteger(kSection, kAutomationGrace, m_automationGraceSeconds);
    m_file.WriteInteger(kSection, kFarmClaim, m_farmClaimSeconds);
    m_file.WriteInteger(kSection, kServiceMaxUpload, m_serviceMaxUploadMegabytes);
    m_file.WriteInteger(kSection, kServiceQueueLimit, m_serviceQueueLimit);
    m_file.Save();
}

// The field is a reference to the member that belongs to the key: the caller must pass a matching
// pair, or memory and file drift apart until the next load.
void Settings::StoreBool(const char *name, bool &field, bool value)
{
    field = value;
    m_file.WriteBool(kSection, name, value);
    m_file.Save();
}

// Touches the file alone, so the setters that use it assign their member first.
void Settings::WriteString(const char *name, const QString &value)
{
    m_file.WriteString(kSection, name, value);
    m_file.Save();
}

void Settings::SetLanguage(const QString &code)
{
    m_language = code;
    WriteString(kLanguage, code);
}

void Settings::SetAutoRunAtStartup(bool on)
{
    StoreBool(kAutoRun, m_autoRunAtStartup, on);
}

void Settings::SetAutoStartWatchWhenRun(bool on)
{
    StoreBool(kAutoStartWatch, m_autoStartWatch, on);
}

void Settings::SetMinimizedTrayIcon(bool on)
{
    StoreBool(kMinimized, m_minimizedTrayIcon, on);
}

// RunFarmWorker reads this setting once while it starts, so a change made later does not alter the
// settings it has built.
void Settings::SetDeleteSourceAfterConversion(bool on)
{
    StoreBool(kDeleteSource, m_deleteSource, on);
}

void Settings::SetCreateLogFile(bool on)
{
    StoreBool(kCreateLog, m_createLogFile, on);
}

// The number is kept as text, exactly as given, and is not checked against the format list here.
void Settings::SetManualDestinationFileFormat(const QString &formatNumber)
{
    m_manualDestinationFormat = formatNumber;
    WriteString(kManualFormat, formatNumber);
}

// Does the steps of StoreBool by hand, since there is no such helper for integers.
void Settings::SetTextFileDelimitedFormat(int index)
{
    m_textDelimitedFormat = index;
    m_file.WriteInteger(kSection, kTextDelimited, index);
    m_file.Save();
}

// Saves without changing a value; the setters above have already saved theirs.
void Settings::Flush()
{
    m_file.Save();
}
