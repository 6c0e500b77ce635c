/*
 * Checks the catalogue's change log through ChangeLog::history, after and lastSeq. It makes plain
 * SQL changes to PHOTODIARY and THEME, renders each log entry as a short string, and compares the
 * strings. A second test, run on a test server, gives a new member rights on the data tables and
 * proves the member's changes are logged under the member's name. The same member is refused every
 * statement that writes to the log tables.
 */
#include "catalogue/ChangeLog.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TempCatalogue.h"
#include "tests/support/TestServer.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

// One log row with its fields, as "KIND USER field:old>new ..." ("~" for NULL).
QString describe(const ChangeLog::Entry& e)
{
    QString out = e.kind + u' ' + e.userName;
    for (const ChangeLog::FieldChange& f : e.fields)
        out += u' ' + f.field + u':' + (f.oldIsNull ? QStringLiteral("~") : f.oldValue) + u'>' +
               (f.newIsNull ? QStringLiteral("~") : f.newValue);
    return out;
}

// Reads one record's log in a committed transaction of its own. The tests rely on it returning the
// newest entry first and the insert last.
QStringList historyOf(Database& db, const QString& table, int id)
{
    Transaction tr(db);
    QStringList out;
    for (const ChangeLog::Entry& e : ChangeLog::history(db, tr, table, id))
        out << describe(e);
    tr.commit();
    return out;
}

const QString kInsertPhoto =
    QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE, OKINIIRI, REGISTRANT) "
                   "values (7, '2024-05-01 10:00:00', 'old', null, CURRENT_USER)");

TEST(ChangeLog, PlainSqlWritesOneRowPerChangeWithTheFieldsThatDiffer)
{
    TempCatalogue catalogue;
    auto db = catalogue.open();
    // The insert of record 7 writes the log's first row, the "I" entry.
    runInOwnTransaction(*db, {kInsertPhoto});

    struct Case
    {
        const char* name;
        QString update;
        QString logged; // the newest entry; empty for none
    };
    const Case cases[] = {
        {"text to text", QStringLiteral("update PHOTODIARY set TITLE = 'new' where TOUROKUID = 7"),
         QStringLiteral("U SYSDBA TITLE:old>new")},
        {"null to a value and a value to null",
         QStringLiteral("update PHOTODIARY set OKINIIRI = 1, TITLE = null where TOUROKUID = 7"),
         QStringLiteral("U SYSDBA OKINIIRI:~>1 TITLE:new>~")},
        {"a date and a timestamp",
         QStringLiteral("update PHOTODIARY set HOZONBI = '2024-06-02', "
                        "SATUEIBI = '2024-05-01 11:30:00' where TOUROKUID = 7"),
         QStringLiteral("U SYSDBA HOZONBI:~>2024-06-02 SATUEIBI:2024-05-01 "
                        "10:00:00.0000>2024-05-01 11:30:00.0000")},
        {"a memo and a picture by their sizes",
         QStringLiteral("update PHOTODIARY set BIKOU = 'あい', GAZOU = x'FFD8FFD9' "
                        "where TOUROKUID = 7"),
         QStringLiteral("U SYSDBA BIKOU:~>6 GAZOU:~>4")},
        {"the same values again: a change without fields",
         QStringLiteral("update PHOTODIARY set OKINIIRI = 1 where TOUROKUID = 7"),
         QStringLiteral("U SYSDBA")},
        {"delete", QStringLiteral("delete from PHOTODIARY where TOUROKUID = 7"),
         QStringLiteral("D SYSDBA")},
    };
    // Starts at 1 for the insert. Each case adds exactly one entry, even the update that changes
    // no value and even the delete, so PHOTODIARY 7 ends with 7 entries.
    int entries = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runInOwnTransaction(*db, {c.update});
        const QStringList history = historyOf(*db, QStringLiteral("PHOTODIARY"), 7);
        ASSERT_EQ(history.size(), ++entries);
        EXPECT_EQ(history.first(), c.logged);
        // However many changes follow, the insert stays the oldest entry.
        EXPECT_EQ(history.last(), QStringLiteral("I SYSDBA"));
    }

    // The lists are logged the same way, each under its own table name.
    runInOwnTransaction(*db, {QStringLiteral("insert into THEME (TOUROKUID, DISPORDER, THEME) "
                                             "values (3, 0, '風景')"),
                              QStringLiteral("update THEME set THEME = '山' where TOUROKUID = 3")});
    EXPECT_EQ(historyOf(*db, QStringLiteral("THEME"), 3),
              (QStringList{QStringLiteral("U SYSDBA THEME:風景>山"), QStringLiteral("I SYSDBA")}));
    // Record ids are matched per table, so THEME 3 does not show up under PHOTODIARY 3.
    EXPECT_TRUE(historyOf(*db, QStringLiteral("PHOTODIARY"), 3).isEmpty());

    Transaction tr(*db);
    const auto all = ChangeLog::after(*db, tr, 0, 100);
    // The 9 rows are the 7 rows for PHOTODIARY 7 and the 2 rows for THEME 3.
    ASSERT_EQ(all.size(), 9u);
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_GT(all[i].seq, all[i - 1].seq);
    EXPECT_EQ(ChangeLog::lastSeq(tr), all.back().seq);
    // all[6] is the seventh row, the PHOTODIARY delete, so only the two THEME rows lie after its
    // sequence number. The given number itself is excluded.
    EXPECT_EQ(ChangeLog::after(*db, tr, all[6].seq, 100).size(), 2u);
    tr.commit();
}

// A member's own SQL tool reaches the log only to read it.
TEST(ChangeLogServer, AMembersSqlReadsTheLogButCannotChangeIt)
{
    const TestServer server = TestServer::get();
    // A fresh catalogue file under a random name keeps each run apart from the others on the
    // shared server.
    const QString path = server.root + QStringLiteral("/data/") +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    const QString name = server.connectionString(path);
    CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});
    // The member's name is "LOG_" followed by the first six characters of a new UUID, upper-cased.
    const QString user =
        QStringLiteral("LOG_") + QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
    auto connect = [&name](const QString& who, const QString& password) {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(name);
        db->setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=") + who,
                       QStringLiteral("password=") + password});
        db->open();
        return db;
    };
    {
        auto admin = connect(QStringLiteral("SYSDBA"), server.sysdbaPassword);
        runInOwnTransaction(*admin,
                            {QStringLiteral("create or alter user %1 password 'pw'").arg(user)});
        // The member gets every right on the four data tables and use of the id sequence, but no
        // grant on the log tables.
        QStringList grants;
        for (const char* table : {"PHOTODIARY", "THEME", "SATUEISHA", "KEYWORD"})
            grants << QStringLiteral("grant all on %1 to %2").arg(QLatin1String(table), user);
        grants << QStringLiteral("grant usage on sequence GEN_PHOTODIARY_ID to %1").arg(user);
        runInOwnTransaction(*admin, grants);
    }
    auto member = connect(user, QStringLiteral("pw"));
    runInOwnTransaction(*member, {kInsertPhoto, QStringLiteral("update PHOTODIARY set TITLE = "
                                                               "'mine' where TOUROKUID = 7")});
    // The log rows carry the member's user name, not SYSDBA.
    EXPECT_EQ(historyOf(*member, QStringLiteral("PHOTODIARY"), 7),
              (QStringList{QStringLiteral("U ") + user + QStringLiteral(" TITLE:old>mine"),
                           QStringLiteral("I ") + user}));

    // Each write to the log tables must fail with a privilege error; a statement that gets through
    // is reported as a failure.
    for (const QString& sql :
         {QStringLiteral("delete from CHANGE_LOG"), QStringLiteral("delete from CHANGE_LOG_FIELD"),
          QStringLiteral("update CHANGE_LOG set USER_NAME = 'SOMEONE'"),
          QStringLiteral("update CHANGE_LOG_FIELD set OLD_VALUE = 'x'"),
          QStringLiteral("insert into CHANGE_LOG (SEQ, TABLE_NAME, RECORD_ID, CHANGE_KIND, "
                         "CHANGED_AT) values (-1, 'PHOTODIARY', 7, 'U', CURRENT_TIMESTAMP)")}) {
        SCOPED_TRACE(sql.toStdString());
        try {
            runInOwnTransaction(*member, {sql});
            ADD_FAILURE() << "the member's statement was allowed";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.category(), DatabaseError::Category::Privilege) << e.what();
        }
    }
    // Still two entries after all the refused statements: nothing was removed from or added to the
    // log.
    EXPECT_EQ(historyOf(*member, QStringLiteral("PHOTODIARY"), 7).size(), 2);
}

} // namespace
