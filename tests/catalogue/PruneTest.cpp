// What the catalogue keeps and for how long: the kept days, and pruning the
// bin and (where the catalogue has one) the change log.

#include "catalogue/CataloguePrune.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/KeepDays.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TempCatalogue.h"

#include <gtest/gtest.h>

namespace {

// Runs a one-value query in its own transaction and returns it as a 64-bit count, or -1 when the
// query yields no row.
qint64 count(Database& db, const QString& sql)
{
    Transaction tr(db);
    SqlStatement st(db, tr);
    st.setSql(sql);
    st.execute();
    const qint64 n = st.next() ? st.field(0).toLongLong() : -1;
    st.close();
    tr.commit();
    return n;
}

// `n` records put in the bin by SYSDBA, deleted `daysAgo` days ago.
void binRecords(Database& db, int n, int daysAgo)
{
    // Inserts the n records in one execute block. Each one takes a generator id, the current
    // timestamp and the registrant SYSDBA.
    runInOwnTransaction(
        db, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                           "insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT) values "
                           "(gen_id(GEN_PHOTODIARY_ID, 1), current_timestamp, 'SYSDBA'); "
                           "i = i + 1; end end")
                .arg(n));
    // Deletes every photo record, not only the n just inserted, so any earlier rows reach the bin
    // too. The update then back-dates only the bin rows deleted within the last day, so rows
    // binned by earlier calls keep their older DELETED_AT.
    runInOwnTransaction(db, {QStringLiteral("delete from PHOTODIARY"),
                             QStringLiteral("update PHOTODIARY_BIN set DELETED_AT = dateadd(-%1 "
                                            "day to current_timestamp) where DELETED_AT > "
                                            "dateadd(-1 day to current_timestamp)")
                                 .arg(daysAgo)});
}

TEST(KeepDays, DefaultsUntilSysdbaStoresOthersWhichMembersOnlyRead)
{
    TempCatalogue catalogue;
    catalogue.grantAll(QStringLiteral("SATO"));
    auto admin = catalogue.open();
    {
        Transaction tr(*admin);
        // A fresh catalogue reports the defaults 365 and 90. SYSDBA then writes 30 and 7 and
        // commits, so the member's own attachment reads the new values.
        EXPECT_EQ(KeepDays::read(*admin, tr), (KeepDays::Days{365, 90}));
        KeepDays::write(*admin, tr, {30, 7});
        tr.commit();
    }
    auto sato = catalogue.open(QStringLiteral("SATO"));
    Transaction tr(*sato);
    EXPECT_EQ(KeepDays::read(*sato, tr), (KeepDays::Days{30, 7}));
    // The member's write must fail with a privilege error: members read the kept days but cannot
    // change them.
    try {
        KeepDays::write(*sato, tr, {1, 1});
        ADD_FAILURE() << "a member changed the kept days";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Privilege) << e.what();
    }
}

// Enough old rows for several batches, beside recent ones that stay; the log
// tables as the change log keeps them.
TEST(CataloguePrune, RemovesOnlyWhatIsOlderThanTheDaysInBatchesWithTheLogsFields)
{
    {
        // The catalogue is one version short of the change log, so pruneLog reports -1 instead of
        // a count.
        TempCatalogue older(true, CatalogueVersion::kChangeLog - 1);
        EXPECT_EQ(CataloguePrune::pruneLog(*older.open(), 365), -1)
            << "no change log in this catalogue";
    }
    TempCatalogue catalogue;
    auto admin = catalogue.open();

    // kBatch * 2 + 3 old rows need three batches: two full ones and a last one of 3. For example,
    // with a kBatch of 100, that is 203 rows removed as 100, 100 and 3.
    const int old = CataloguePrune::kBatch * 2 + 3;
    // Under the catalogue's default kept days, the 100-day-old bin rows are pruned and the
    // 10-day-old ones stay.
    binRecords(*admin, old, 100);
    binRecords(*admin, 2, 10);
    // Rows of the log's own shape, below the numbers its sequence gives
    // (the deletes above are logged too, today).
    runInOwnTransaction(
        *admin, QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do "
                               "begin insert into CHANGE_LOG values (-1 - :\"I\", 'PHOTODIARY', "
                               "1, 'U', 'SYSDBA', dateadd(-(iif(:\"I\" < 3, 0, 400)) day to "
                               "current_timestamp)); insert into CHANGE_LOG_FIELD values "
                               "(-1 - :\"I\", 'TITLE', 'a', 'b'); i = i + 1; end end")
                    .arg(old));
    // Both counts are taken after every insert, including the log rows written by the deletes in
    // binRecords. The expectations below therefore subtract only the pruned rows.
    const int logBefore = count(*admin, QStringLiteral("select count(*) from CHANGE_LOG"));
    const int fieldsBefore = count(*admin, QStringLiteral("select count(*) from CHANGE_LOG_FIELD"));

    std::vector<std::pair<QString, qint64>> progress;
    // run prunes both parts and reports each batch to the callback as the part's name and its
    // running total.
    const CataloguePrune::Result result =
        CataloguePrune::run(*admin, [&progress](const QString& part, qint64 removed) {
            progress.emplace_back(part, removed);
        });
    EXPECT_EQ(result.bin, old);
    // The log rows with I = 0, 1 and 2 are dated today and stay. The other old - 3 rows are 400
    // days old and are removed together with their field rows.
    EXPECT_EQ(result.log, old - 3);
    EXPECT_EQ(count(*admin, QStringLiteral("select count(*) from PHOTODIARY_BIN")), 2);
    EXPECT_EQ(count(*admin, QStringLiteral("select count(*) from CHANGE_LOG")),
              logBefore - (old - 3));
    EXPECT_EQ(count(*admin, QStringLiteral("select count(*) from CHANGE_LOG_FIELD")),
              fieldsBefore - (old - 3));
    // No CHANGE_LOG_FIELD row may be left without the CHANGE_LOG row of the same SEQ.
    EXPECT_EQ(count(*admin, QStringLiteral("select count(*) from CHANGE_LOG_FIELD F where not "
                                           "exists (select 1 from CHANGE_LOG L where L.SEQ = "
                                           "F.SEQ)")),
              0);
    // Told batch by batch, rising, each part ending at its total.
    ASSERT_GE(progress.size(), 4u);
    // The log part is pruned first, and its first report is a full kBatch. The last report is the
    // bin part at its full total.
    EXPECT_EQ(progress.front(),
              (std::pair{CataloguePrune::kLogPart, qint64(CataloguePrune::kBatch)}));
    EXPECT_EQ(progress.back(), (std::pair{CataloguePrune::kBinPart, qint64(old)}));

    // A second run finds only the two recent rows in the bin and removes nothing.
    EXPECT_EQ(CataloguePrune::run(*admin).bin, 0) << "nothing left to prune";
}

TEST(CataloguePrune, AMemberCannotPruneTheBin)
{
    TempCatalogue catalogue;
    catalogue.grantAll(QStringLiteral("SATO"));
    // SYSDBA bins one record dated 200 days ago. pruneBin is called with 1 day, so the row would
    // qualify, and only the member's missing privilege keeps it.
    binRecords(*catalogue.open(), 1, 200);
    auto sato = catalogue.open(QStringLiteral("SATO"));
    try {
        CataloguePrune::pruneBin(*sato, 1);
        ADD_FAILURE() << "a member pruned the bin";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Privilege) << e.what();
    }
    // The row is still there, counted through the member's own attachment.
    EXPECT_EQ(count(*sato, QStringLiteral("select count(*) from PHOTODIARY_BIN")), 1);
}

} // namespace
