/*
 * Supplies the photo dataset's SQL texts as string lists, one item per statement line. The select
 * and refresh order by SATUEIBI and then TOUROKUID, so records sharing a shooting date still keep
 * one fixed order. The writes take each column from a parameter of the same name. The modify and
 * remove statements match rows on :OLD_TOUROKUID rather than :TOUROKUID.
 */
#pragma once

#include <QStringList>

// The photo dataset's five statements, line for line as the program sets
// them (trailing blanks included).
namespace PhotoStatements {

inline QStringList select()
{
    // Names 24 columns. The insert names each of them, and the update names each but TOUROKUID.
    return {"select BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU,",
            "  HOZONBI, JUUYOU, MAKER, OKINIIRI, OUBOBI, OUBOSAKI,",
            "  OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, SATUEIBI,",
            "  SATUEISHA, SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, TOUROKUID, KEYWORD ",
            "from PHOTODIARY",
            "order by SATUEIBI, TOUROKUID"};
}

inline QStringList insert()
{
    // Adjacent string literals join into one item, so each item still matches one line of the
    // statement.
    return {"insert into PHOTODIARY ",
            "  (BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU, HOZONBI, JUUYOU, MAKER, OKINIIRI, ",
            "   OUBOBI, OUBOSAKI, OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, SATUEIBI, "
            "SATUEISHA, ",
            "   SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, TOUROKUID, KEYWORD) ",
            "values ",
            "  (:BIKOU, :CAMERA, :DIRNAME, :FILENAME, :GAZOU, :HOZONBI, :JUUYOU, :MAKER, ",
            "   :OKINIIRI, :OUBOBI, :OUBOSAKI, :OUBOSAKUHINKA, :OUBOTHEME, :OUBOTITLE, "
            ":REGISTRANT, ",
            "   :SATUEIBI, :SATUEISHA, :SATUEITI, :SATUEIYOUSI, :SIMEKIRIBI, :THEME, ",
            "   :TITLE, :TOUROKUID, :KEYWORD) "};
}

inline QStringList modify()
{
    // TOUROKUID is never assigned here, so an edit cannot change a record's key.
    return {"update PHOTODIARY ",
            "set ",
            "  BIKOU = :BIKOU, CAMERA = :CAMERA, DIRNAME = :DIRNAME, FILENAME = :FILENAME, ",
            "  GAZOU = :GAZOU, HOZONBI = :HOZONBI, JUUYOU = :JUUYOU, MAKER = :MAKER, ",
            "  OKINIIRI = :OKINIIRI, OUBOBI = :OUBOBI, ",
            "  OUBOSAKI = :OUBOSAKI, OUBOSAKUHINKA = :OUBOSAKUHINKA, OUBOTHEME = :OUBOTHEME, ",
            "  OUBOTITLE = :OUBOTITLE, SATUEIBI = :SATUEIBI, SATUEISHA = :SATUEISHA, ",
            "  SATUEITI = :SATUEITI, SATUEIYOUSI = :SATUEIYOUSI, SIMEKIRIBI = :SIMEKIRIBI, ",
            "  THEME = :THEME, TITLE = :TITLE, KEYWORD = :KEYWORD, REGISTRANT = :REGISTRANT ",
            "where TOUROKUID = :OLD_TOUROKUID"};
}

inline QStringList remove()
{
    // Removes the rows whose TOUROKUID equals :OLD_TOUROKUID.
    return {"delete from PHOTODIARY ", "where TOUROKUID = :OLD_TOUROKUID"};
}

inline QStringList refresh()
{
    // Selects the rows matching :TOUROKUID, naming the same 24 columns as the select, though not
    // in the same order.
    return {"Select BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU, HOZONBI, JUUYOU, MAKER, OKINIIRI, ",
            "  OUBOBI, OUBOSAKI, OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, SATUEIBI, SATUEISHA, ",
            "  SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, REGISTRANT, TOUROKUID, KEYWORD ",
            "from PHOTODIARY ",
            "where TOUROKUID = :TOUROKUID ",
            "order by SATUEIBI, TOUROKUID"};
}

} // namespace PhotoStatements
