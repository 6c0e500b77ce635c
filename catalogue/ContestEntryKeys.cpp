/*
 * Builds the upgrade SQL for the contest entries' side table. prepareStatements() creates the
 * table if it is missing and lets everyone read it. createStatements() installs the trigger on
 * PHOTODIARY and grants it the table, then empties the table and refills it from the photos whose
 * OUBOSAKUHINKA is 1, so entries that existed before the trigger are caught up.
 */
#include "catalogue/ContestEntryKeys.h"

#include "catalogue/TableIfMissing.h"

namespace ContestEntryKeys {

namespace {

QString table()
{
    return QString::fromLatin1(kTable);
}

const QString kTrigger = QStringLiteral("PHOTODIARY_CONTESTENTRY_AIUD");

} // namespace

QStringList prepareStatements()
{
    const QString create =
        QStringLiteral("create table %1 (TOUROKUID integer not null, DIRNAME varchar(256), "
                       "FILENAME varchar(80), constraint PK_%1 primary key (TOUROKUID))")
            .arg(table());
    return {createTableIfMissing(table(), create),
            // Only the trigger writes it.
            QStringLiteral("grant select on %1 to public").arg(table())};
}

QStringList createStatements()
{
    const QString t = table();
    // The trigger deletes the old key when a row is deleted, stops being an entry, or changes its
    // TOUROKUID. It upserts by TOUROKUID when the new row is an entry and its number, folder or
    // file changed. For example, an update of only TITLE on an entry touches nothing here.
    return {
        QStringLiteral(
            "create or alter trigger %1 for PHOTODIARY active after insert or update or delete "
            "position 3 as begin "
            "if (not inserting and old.OUBOSAKUHINKA = 1 and (deleting or "
            "new.OUBOSAKUHINKA is distinct from 1 or new.TOUROKUID is distinct from "
            "old.TOUROKUID)) then delete from %2 where TOUROKUID = old.TOUROKUID; "
            "if (not deleting and new.OUBOSAKUHINKA = 1) then "
            "if (inserting or old.OUBOSAKUHINKA is distinct from 1 or "
            "new.TOUROKUID is distinct from old.TOUROKUID or "
            "new.DIRNAME is distinct from old.DIRNAME or "
            "new.FILENAME is distinct from old.FILENAME) then "
            "update or insert into %2 (TOUROKUID, DIRNAME, FILENAME) "
            "values (new.TOUROKUID, new.DIRNAME, new.FILENAME) matching (TOUROKUID); end")
            .arg(kTrigger, t),
        QStringLiteral("grant select, insert, update, delete on %1 to trigger %2").arg(t, kTrigger),
        QStringLiteral("delete from %1").arg(t),
        QStringLiteral("insert into %1 (TOUROKUID, DIRNAME, FILENAME) select TOUROKUID, DIRNAME, "
                       "FILENAME from PHOTODIARY where OUBOSAKUHINKA = 1")
            .arg(t),
    };
}

} // namespace ContestEntryKeys
