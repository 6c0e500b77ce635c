/*
 * Builds each settings key afresh on every call, pairing its section and name with how it is read
 * and its default text. all() gathers the keys in one list. It takes the documents folder only
 * because the report template's default needs it.
 */
#include "catalogue/SettingsKeys.h"

#include <QDir>

SettingsKey SettingsKeys::userName()
{
    return {QStringLiteral("Database"), QStringLiteral("UserName"), SettingsKind::Text,
            QStringLiteral("SYSDBA")};
}

SettingsKey SettingsKeys::databaseName()
{
    return {QStringLiteral("Database"), QStringLiteral("Databasename"), SettingsKind::Text,
            defaultDatabaseName()};
}

SettingsKey SettingsKeys::destWidth()
{
    return {QStringLiteral("GazouSize"), QStringLiteral("destWidth"), SettingsKind::Integer,
            QStringLiteral("1024")};
}

SettingsKey SettingsKeys::siteiSize()
{
    return {QStringLiteral("GazouSize"), QStringLiteral("SiteiSize"), SettingsKind::Boolean,
            QStringLiteral("1")};
}

SettingsKey SettingsKeys::foldSearch()
{
    return {QStringLiteral("Sentaku"), QStringLiteral("YuragiMusi"), SettingsKind::Boolean,
            QStringLiteral("1")};
}

// The default joins folder and file name with "/" and then switches to native separators, so on
// Windows every "/" in the path becomes "\".
SettingsKey SettingsKeys::fr3Filename(const QString& documentsFolder)
{
    return {QStringLiteral("FreePrint"), QStringLiteral("fr3Filename"), SettingsKind::Text,
            QDir::toNativeSeparators(documentsFolder + QStringLiteral("/一覧２列.fr3"))};
}

// Uses the same section and name as databaseName(), so both read the same stored value; only the
// default differs. all() lists databaseName()'s entry, not this one.
SettingsKey SettingsKeys::wardenixDatabaseName()
{
    return {QStringLiteral("Database"), QStringLiteral("Databasename"), SettingsKind::Text,
            wardenixDefaultDatabaseName()};
}

SettingsKey SettingsKeys::wardenixAdminPassword()
{
    return {QStringLiteral("Wardenix"), QStringLiteral("AdminPassword"), SettingsKind::Text,
            QStringLiteral("masterkey")};
}

QString SettingsKeys::defaultDatabaseFile()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Tavdata\\LuxnoteV3\\MilfolioV3.fdb");
#else
    return QStringLiteral("/var/lib/firebird/3.0/data/LuxnoteV3/MilfolioV3.fdb");
#endif
}

// A host prefix followed by the file path: the form the connection string takes.
QString SettingsKeys::defaultDatabaseName()
{
    return QStringLiteral("localhost:") + defaultDatabaseFile();
}

QString SettingsKeys::wardenixDefaultDatabaseName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("localhost:D:\\Luxnote\\MilfolioV3.fdb");
#else
    return QStringLiteral("localhost:/var/lib/firebird/3.0/data/Luxnote/MilfolioV3.fdb");
#endif
}

SettingsKey SettingsKeys::backupReminderDays()
{
    return {QStringLiteral("Backup"), QStringLiteral("ReminderDays"), SettingsKind::Integer,
            QStringLiteral("7")};
}

SettingsKey SettingsKeys::contestNoticeDays()
{
    return {QStringLiteral("Contest"), QStringLiteral("NoticeDays"), SettingsKind::Integer,
            QStringLiteral("7")};
}

// The default is an empty text, which readString() returns when nothing is stored.
SettingsKey SettingsKeys::wardenixBackupFolder()
{
    return {QStringLiteral("Wardenix"), QStringLiteral("BackupFolder"), SettingsKind::Text, {}};
}

// Ten keys in a fixed order. Each is built by its own function, so a default changed there shows
// up here too.
std::vector<SettingsKey> SettingsKeys::all(const QString& documentsFolder)
{
    return {userName(),
            databaseName(),
            destWidth(),
            siteiSize(),
            foldSearch(),
            fr3Filename(documentsFolder),
            wardenixAdminPassword(),
            backupReminderDays(),
            contestNoticeDays(),
            wardenixBackupFolder()};
}
