// The photo dataset over a table larger than a few read windows, with the
// indexes on its order in place: it is read in windows, and every move,
// jump, write and search still finds the rows in the table's order.
#include "data/DataSet.h"
#include "data/DatabaseError.h"
#include "data/KeptCount.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/data/PhotoSet.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TempCatalogue.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

constexpr int kRows = 1000;

// kRows records; groups of four share one shooting date, inserted out of
// order, so that only the record number tells them apart.
void fill(Database& db)
{
    Transaction tr(db);
    SqlStatement insert(db, tr);
    insert.setSql(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE, REGISTRANT) "
                                 "values (:ID, :SHOT, :TITLE, 'SYSDBA')"));
    QRandomGenerator random(7);
    QList<int> ids;
    for (int i = 1; i <= kRows; ++i)
        ids << i;
    std::shuffle(ids.begin(), ids.end(), random);
    for (int id : ids) {
        insert.setParam(QStringLiteral("ID"), id);
        insert.setParam(QStringLiteral("SHOT"),
                        QDateTime(QDate(2020, 1, 1), QTime(9, 0)).addSecs((id % 250) * 60));
        insert.setParam(QStringLiteral("TITLE"), QStringLiteral("写真%1").arg(id));
        insert.execute();
    }
    tr.commit();
    runInOwnTransaction(db, {QStringLiteral("set generator GEN_PHOTODIARY_ID to %1").arg(kRows)});
}

class RowWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new catalogue has the indexes on the order: it is read in windows.
        fill(*db);
    }

    // The record numbers in the table's order, as plain SQL sees them.
    QList<int> expectedOrder(const QString& where = QStringLiteral("1 = 1"))
    {
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral("select TOUROKUID from PHOTODIARY where %1 "
                                 "order by SATUEIBI, TOUROKUID")
                      .arg(where));
        st.execute();
        QList<int> ids;
        while (st.next())
            ids << st.field(0).toInt();
        st.close();
        tr.commit();
        return ids;
    }
    int id() { return photos.f("TOUROKUID").asInteger(); }

    TempCatalogue catalogue;
    std::unique_ptr<Database> db = catalogue.open();
    PhotoSet photos{*db};
};

TEST_F(RowWindowsTest, OpensOnTheLastRecordReadingOnlyAWindow)
{
    const QList<int> order = expectedOrder();
    photos.dataSet.open(DataSet::OpenAt::Last);
    EXPECT_EQ(photos.dataSet.recordCount(), kRows);
    EXPECT_EQ(photos.dataSet.recNo(), kRows);
    EXPECT_EQ(id(), order.last());
    EXPECT_LE(photos.dataSet.rowsRead(), 200);
    // A list sizing its scroll bar from the top counts rows without reading them.
    const qint64 read = photos.dataSet.rowsRead();
    EXPECT_TRUE(photos.dataSet.countRowsUntil(40));
    EXPECT_FALSE(photos.dataSet.countRowsUntil(kRows));
    EXPECT_EQ(photos.dataSet.rowsRead(), read);

    // Backwards to the first record, then forwards again: the table's order,
    // ties on the shooting date broken by the record number.
    QList<int> seen{id()};
    while (true) {
        photos.dataSet.prior();
        if (photos.dataSet.bof())
            break;
        seen.prepend(id());
    }
    EXPECT_EQ(seen, order);
    seen.clear();
    for (photos.dataSet.first(); !photos.dataSet.eof(); photos.dataSet.next())
        seen << id();
    EXPECT_EQ(seen, order);
}

TEST_F(RowWindowsTest, JumpsReadTheRowAtThatPlace)
{
    const QList<int> order = expectedOrder();
    photos.dataSet.open();
    for (int recNo : {kRows / 2, 3, kRows - 1, 401, 1, kRows, 777, 778, 600}) {
        photos.dataSet.setRecNo(recNo);
        ASSERT_EQ(photos.dataSet.recNo(), recNo);
        EXPECT_EQ(id(), order[recNo - 1]) << recNo;
        // A view reads rows around it without moving the record.
        photos.dataSet.fetchRows(recNo - 3, recNo + 3);
        for (int r = std::max(0, recNo - 3); r < std::min(kRows, recNo + 3); ++r)
            EXPECT_EQ(photos.dataSet.rowValue(r, photos.f("TOUROKUID").column()).toInt(), order[r]);
    }
    // Far from where it is, a record is found by its number, counted from
    // the nearer end.
    for (int at : {123, 950, 2}) {
        photos.dataSet.setRecNo(kRows / 2);
        ASSERT_TRUE(photos.dataSet.locate("TOUROKUID", order[at]));
        EXPECT_EQ(photos.dataSet.recNo(), at + 1);
        EXPECT_EQ(id(), order[at]);
    }
    ASSERT_TRUE(photos.dataSet.locate("TOUROKUID", order[123]));
    EXPECT_FALSE(photos.dataSet.locate("TOUROKUID", kRows + 5));
    EXPECT_EQ(photos.dataSet.recNo(), 124);
}

TEST_F(RowWindowsTest, WritesKeepThePlacesRight)
{
    QList<int> order = expectedOrder();
    photos.dataSet.open(DataSet::OpenAt::Last);

    // The last record deleted: the one before it is current and last.
    photos.dataSet.deleteRecord();
    photos.transaction.commitRetaining();
    order.removeLast();
    EXPECT_EQ(photos.dataSet.recordCount(), kRows - 1);
    EXPECT_EQ(photos.dataSet.recNo(), kRows - 1);
    EXPECT_EQ(id(), order.last());

    // A record in the middle changed and one appended.
    photos.dataSet.setRecNo(500);
    photos.dataSet.edit();
    photos.f("TITLE").setValue(QStringLiteral("変更"));
    photos.dataSet.post();
    photos.transaction.commitRetaining();
    EXPECT_EQ(id(), order[499]);
    const int added = photos.addPhoto(QDateTime(QDate(2019, 1, 1), QTime(0, 0)), "新しい写真");
    EXPECT_EQ(photos.dataSet.recordCount(), kRows);
    EXPECT_EQ(photos.dataSet.recNo(), kRows);
    EXPECT_EQ(id(), added);
    photos.dataSet.setRecNo(500);
    EXPECT_EQ(photos.f("TITLE").asString(), "変更");

    // Another user's new newest record shows as the last after reopening,
    // and the appended one is in its place by its shooting date.
    auto otherDb = catalogue.open();
    PhotoSet theirs(*otherDb);
    theirs.dataSet.open(DataSet::OpenAt::Last);
    const int newest = theirs.addPhoto(QDateTime(QDate(2030, 1, 1), QTime(0, 0)), "最新");
    theirs.transaction.commit();
    photos.transaction.commit();
    photos.dataSet.open(DataSet::OpenAt::Last);
    EXPECT_EQ(photos.dataSet.recordCount(), kRows + 1);
    EXPECT_EQ(id(), newest);
    photos.dataSet.first();
    EXPECT_EQ(id(), added);
}

TEST_F(RowWindowsTest, ASelectionLargerThanAWindowIsReadWhole)
{
    const QString where = QStringLiteral("SATUEIBI >= :SATUEIBI_FROM and TITLE containing '1'");
    QStringList select = PhotoStatements::select();
    select.insert(select.size() - 1, QStringLiteral("where ") + where);
    photos.dataSet.setSelectSql(select);
    const QDateTime from(QDate(2020, 1, 1), QTime(10, 0));
    photos.dataSet.setSelectParams({{QStringLiteral("SATUEIBI_FROM"), from}});
    photos.dataSet.open();
    const QList<int> order =
        expectedOrder(QStringLiteral("SATUEIBI >= '2020-01-01 10:00' and TITLE containing '1'"));
    ASSERT_GT(order.size(), 200);
    EXPECT_EQ(photos.dataSet.recordCount(), order.size());
    QList<int> seen;
    for (photos.dataSet.first(); !photos.dataSet.eof(); photos.dataSet.next())
        seen << id();
    EXPECT_EQ(seen, order);
    photos.dataSet.last();
    EXPECT_EQ(id(), order.last());
}

// A table whose count the catalogue keeps is counted from it: the many
// rows the filling left are folded into one at the first count, and the
// count follows this dataset's and another user's writes.
TEST_F(RowWindowsTest, AKeptCountIsReadFoldedAndFollowsWrites)
{
    const auto keptRows = [this] {
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral("select count(*), sum(DELTA) from PHOTODIARY_ROWS"));
        st.execute();
        st.next();
        const QList<int> result{st.field(0).toInt(), st.field(1).toInt()};
        st.close();
        tr.commit();
        return result;
    };
    ASSERT_GT(keptRows()[0], KeptCount::kFoldAfter);
    photos.dataSet.setKeptCount(true);
    photos.dataSet.open(DataSet::OpenAt::Last);
    EXPECT_EQ(photos.dataSet.recordCount(), kRows);
    EXPECT_EQ(keptRows(), (QList<int>{1, kRows}));

    photos.dataSet.deleteRecord();
    photos.transaction.commit();
    auto otherDb = catalogue.open();
    PhotoSet theirs(*otherDb);
    theirs.dataSet.open(DataSet::OpenAt::Last);
    const int newest = theirs.addPhoto(QDateTime(QDate(2030, 1, 1), QTime(0, 0)), "最新");
    theirs.transaction.commit();
    photos.dataSet.open(DataSet::OpenAt::Last);
    EXPECT_EQ(photos.dataSet.recordCount(), kRows);
    EXPECT_EQ(id(), newest);
}

} // namespace
