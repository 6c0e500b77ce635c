/*
 * Test fixture that opens the demo catalogue and sets up a photo dataset and a theme table. Both
 * share one transaction and each sits behind its own data source. The constructor only configures
 * the statements, the table and the bindings. Tests call openAll to open both before any reads.
 */
#pragma once

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/Database.h"
#include "data/Table.h"
#include "data/Transaction.h"
#include "tests/support/TempCatalogue.h"

#include <gtest/gtest.h>

// The demo catalogue with a photo dataset (by shooting date) and the theme
// list, each behind a data source.
class PhotoFixture : public testing::Test
{
protected:
    PhotoFixture()
    {
        // Transaction parameters are set before anything opens, so every read uses them.
        transaction.setParams({"read_committed", "rec_version", "nowait"});
        photos.setSelectSql({"select TOUROKUID, SATUEIBI, TITLE, THEME, OKINIIRI, JUUYOU, GAZOU",
                             "from PHOTODIARY order by SATUEIBI"});
        photos.setModifySql({"update PHOTODIARY set TITLE = :TITLE, THEME = :THEME,",
                             "OKINIIRI = :OKINIIRI, JUUYOU = :JUUYOU",
                             "where TOUROKUID = :OLD_TOUROKUID"});
        photoSource.setDataSet(&photos);
        themes.setTableName("THEME");
        themes.setIndexName("THEME_DISPORDER_IDX");
        themeSource.setDataSet(&themes);
    }
    void openAll()
    {
        photos.open();
        themes.open();
    }

    // Members are built in declaration order: the catalogue first, then the database it opens,
    // then the transaction on that database, then the datasets that use both. Reordering these
    // lines would use objects before they exist.
    TempCatalogue catalogue{true};
    std::unique_ptr<Database> db = catalogue.open();
    Transaction transaction{*db};
    DataSet photos{*db, transaction};
    DataSource photoSource;
    Table themes{*db, transaction};
    DataSource themeSource;
};
