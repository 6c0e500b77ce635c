#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The catalogue's note of its last verified backup, from catalogue version
// 4: a one-row table that every member can read and only SYSDBA (or the
// owner) writes, once a backup has been written and read back whole. Every
// administrator thus sees the same, whichever machine made the backup.
namespace BackupRecord {

inline constexpr const char* kTable = "CATALOGUE_BACKUP";

struct Entry
{
    QDateTime madeAt; // UTC
    QString madeBy;   // the server's user name
};

// The upgrade step's statements: the table and its grant.
QStringList createStatements();

// The last verified backup; nothing when none was recorded. Only for a
// catalogue of version 4 or newer.
std::optional<Entry> read(Database& db);
// Replaces the note with a backup made at `madeAt` by the attachment's user,
// in a transaction of its own.
void write(Database& db, const QDateTime& madeAt);
// When the database was created (UTC), for a catalogue never backed up.
QDateTime createdAt(Database& db);

// What SYSDBA is told when the last backup (or, without one, the creation
// of the catalogue) lies more than `days` days before `now`; empty when it
// does not, or when `days` is 0 (no reminder).
QString reminder(const std::optional<Entry>& last, const QDateTime& created, const QDateTime& now,
                 int days);
// "2026/12/14 10:38（SYSDBA）" in local time, or "まだありません".
QString describe(const std::optional<Entry>& last);

} // namespace BackupRecord
