/*
 * Gives the SQL for the PHOTODIARY table as lists of lines: a select of every record, an insert,
 * an update, a delete and a refresh of one record. Each parameter is named after the column it
 * fills. The update and delete find their row by :OLD_TOUROKUID, while the refresh finds it by
 * :TOUROKUID. The select and the refresh both read every column in the list, REGISTRANT and
 * KEYWORD included. Nothing here chooses a value, so whatever sets the parameters decides what is
 * stored. The insert takes TOUROKUID as a parameter, so the record needs its id before it is
 * posted.
 */
#include "catalogue/PhotoDiaryStatements.h"

// Rows are ordered by SATUEIBI, then TOUROKUID, so records shot on the same date keep one order
// from one select to the next.
QStringList PhotoDiaryStatements::select()
{
    return {
        QStringLiteral("select BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU,"),
        QStringLiteral("  HOZONBI, JUUYOU, MAKER, OKINIIRI, OUBOBI, OUBOSAKI,"),
        QStringLiteral("  OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, SATUEIBI,"),
        QStringLiteral(
            "  SATUEISHA, SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, TOUROKUID, KEYWORD "),
        QStringLiteral("from PHOTODIARY"),
        QStringLiteral("order by SATUEIBI, TOUROKUID"),
    };
}

// TOUROKUID and REGISTRANT come from the record like every other column; this statement fills in
// neither of them.
QStringList PhotoDiaryStatements::insert()
{
    return {
        QStringLiteral("insert into PHOTODIARY "),
        QStringLiteral(
            "  (BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU, HOZONBI, JUUYOU, MAKER, OKINIIRI, "),
        QStringLiteral("   OUBOBI, OUBOSAKI, OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, "
                       "SATUEIBI, SATUEISHA, "),
        QStringLiteral("   SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, TOUROKUID, KEYWORD) "),
        QStringLiteral("values "),
        QStringLiteral(
            "  (:BIKOU, :CAMERA, :DIRNAME, :FILENAME, :GAZOU, :HOZONBI, :JUUYOU, :MAKER, "),
        QStringLiteral("   :OKINIIRI, :OUBOBI, :OUBOSAKI, :OUBOSAKUHINKA, :OUBOTHEME, :OUBOTITLE, "
                       ":REGISTRANT, "),
        QStringLiteral("   :SATUEIBI, :SATUEISHA, :SATUEITI, :SATUEIYOUSI, :SIMEKIRIBI, :THEME, "),
        QStringLiteral("   :TITLE, :TOUROKUID, :KEYWORD) "),
    };
}

// Every column but TOUROKUID is set, REGISTRANT included, so a changed record keeps its id.
QStringList PhotoDiaryStatements::modify()
{
    return {
        QStringLiteral("update PHOTODIARY "),
        QStringLiteral("set "),
        QStringLiteral(
            "  BIKOU = :BIKOU, CAMERA = :CAMERA, DIRNAME = :DIRNAME, FILENAME = :FILENAME, "),
        QStringLiteral("  GAZOU = :GAZOU, HOZONBI = :HOZONBI, JUUYOU = :JUUYOU, MAKER = :MAKER, "),
        QStringLiteral("  OKINIIRI = :OKINIIRI, OUBOBI = :OUBOBI, "),
        QStringLiteral(
            "  OUBOSAKI = :OUBOSAKI, OUBOSAKUHINKA = :OUBOSAKUHINKA, OUBOTHEME = :OUBOTHEME, "),
        QStringLiteral("  OUBOTITLE = :OUBOTITLE, SATUEIBI = :SATUEIBI, SATUEISHA = :SATUEISHA, "),
        QStringLiteral(
            "  SATUEITI = :SATUEITI, SATUEIYOUSI = :SATUEIYOUSI, SIMEKIRIBI = :SIMEKIRIBI, "),
        QStringLiteral(
            "  THEME = :THEME, TITLE = :TITLE, KEYWORD = :KEYWORD, REGISTRANT = :REGISTRANT "),
        QStringLiteral("where TOUROKUID = :OLD_TOUROKUID"),
    };
}

// The row is found by :OLD_TOUROKUID, the same key the update uses.
QStringList PhotoDiaryStatements::remove()
{
    return {
        QStringLiteral("delete from PHOTODIARY "),
        QStringLiteral("where TOUROKUID = :OLD_TOUROKUID"),
    };
}

// Reads one record again by :TOUROKUID, with the same columns as the select.
QStringList PhotoDiaryStatements::refresh()
{
    return {
        QStringLiteral(
            "Select BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU, HOZONBI, JUUYOU, MAKER, OKINIIRI, "),
        QStringLiteral(
            "  OUBOBI, OUBOSAKI, OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, SATUEIBI, SATUEISHA, "),
        QStringLiteral(
            "  SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, REGISTRANT, TOUROKUID, KEYWORD "),
        QStringLiteral("from PHOTODIARY "),
        QStringLiteral("where TOUROKUID = :TOUROKUID "),
        QStringLiteral("order by SATUEIBI, TOUROKUID"),
    };
}
