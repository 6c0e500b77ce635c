#pragma once

#include "catalogue/SettingsKey.h"

#include <vector>

// Every value the two programs keep in the settings store, with its default.
class SettingsKeys
{
public:
    // "Database"/"UserName": the last user name that connected, upper case.
    static SettingsKey userName();
    // "Database"/"Databasename": the catalogue's connection string.
    static SettingsKey databaseName();
    // "GazouSize"/"destWidth": the width imported pictures are reduced to.
    static SettingsKey destWidth();
    // "GazouSize"/"SiteiSize": reduce imported pictures to destWidth.
    static SettingsKey siteiSize();
    // "Sentaku"/"YuragiMusi": the selection matches texts by their search forms.
    static SettingsKey foldSearch();
    // "FreePrint"/"fr3Filename": the report template loaded last.
    static SettingsKey fr3Filename(const QString& documentsFolder);

    // Wardenix's reading of "Database"/"Databasename" at start-up: the same
    // value as databaseName(), with a default of the tool's own.
    static SettingsKey wardenixDatabaseName();
    // "Wardenix"/"AdminPassword": the password the tool's first login prompt
    // offers for SYSDBA, the server's factory default unless set. Only read.
    static SettingsKey wardenixAdminPassword();
    // "Backup"/"ReminderDays": Luxnote tells SYSDBA at start-up when the
    // catalogue's last verified backup is older than this many days (0: never).
    static SettingsKey backupReminderDays();
    // How many days before a contest's closing date its entries not yet
    // entered count as due (応募管理 and the note after start-up).
    static SettingsKey contestNoticeDays();
    // "Wardenix"/"BackupFolder": where Wardenix's folder dialog for a backup
    // starts, the folder chosen last.
    static SettingsKey wardenixBackupFolder();

    // The catalogue file's path on the default server, by platform.
    static QString defaultDatabaseFile();
    // "localhost:" followed by defaultDatabaseFile().
    static QString defaultDatabaseName();
    // Where Wardenix looks for the catalogue when nothing is stored.
    static QString wardenixDefaultDatabaseName();

    static std::vector<SettingsKey> all(const QString& documentsFolder);
};
