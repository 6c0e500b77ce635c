// The ownership rules and the bin as the server holds them: plain users'
// SQL on a catalogue of the private server, with the rights Wardenix gives.

#include "catalogue/PhotoBin.h"
#include "catalogue/ServerOwnership.h"
#include "data/BlobId.h"
#include "data/BlobSource.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/ScenePictures.h"
#include "tests/support/TestServer.h"
#include "useradmin/NewUserGrants.h"

#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using Refusal = ServerOwnership::Refusal;

// Member logins created on the server once per suite, each with the password "pw" followed by its
// name.
const QString kTaro = QStringLiteral("BIN_TARO");
const QString kHanako = QStringLiteral("BIN_HANAKO");
const QString kSysdba = QStringLiteral("SYSDBA");

class ServerRules : public testing::Test
{
protected:
    // One catalogue for the suite: each test works on records of its own.
    static void SetUpTestSuite()
    {
        // Needs the shared test server. A UUID-named catalogue keeps this suite's records apart
        // from other runs.
        const TestServer server = TestServer::get();
        s_name = server.connectionString(server.root + QStringLiteral("/data/") +
                                         QUuid::createUuid().toString(QUuid::Id128) +
                                         QStringLiteral(".fdb"));
        s_password = server.sysdbaPassword;
        CatalogueCreator::create({s_name, kSysdba, s_password});
        auto admin = open(kSysdba);
        // create or alter lets reruns on the same server reuse the users. Each member then
        // receives the new-user grant statements with the side-table flags true and false.
        for (const QString& user : {kTaro, kHanako}) {
            runInOwnTransaction(
                *admin, {QStringLiteral("create or alter user %1 password 'pw%1'").arg(user)});
            runInOwnTransaction(
                *admin, NewUserGrants::statements(user, NewUserGrants::SideTables{true, false}));
        }
    }

    static std::unique_ptr<Database> open(const QString& user)
    {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(s_name);
        // Passwords follow the convention of SetUpTestSuite: SYSDBA uses the server's password,
        // and members use "pw" plus their name.
        db->setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=") + user,
                       QStringLiteral("password=") +
                           (user == kSysdba ? s_password : QStringLiteral("pw") + user)});
        db->open();
        return db;
    }

    // The error the statement ends in, committed when none.
    static std::optional<DatabaseError> attempt(const QString& user, const QString& sql,
                                                const QVariantMap& params = {})
    {
        // Runs the SQL on a new attachment in its own transaction. A DatabaseError is returned
        // instead of thrown, so tests can inspect its category or refusal; an empty optional means
        // the transaction committed.
        try {
            runInOwnTransaction(*open(user), sql, params);
        } catch (const DatabaseError& e) {
            return e;
        }
        return std::nullopt;
    }

    // Reads the first column of the first row as SYSDBA, so checks see any user's rows. The result
    // is a null QVariant when there is no row.
    static QVariant value(const QString& sql, const QVariantMap& params = {})
    {
        auto db = open(kSysdba);
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        const QVariant v = st.next() ? st.field(0) : QVariant();
        st.close();
        tr.commit();
        return v;
    }

    // A blob's bytes (a picture, a memo as UTF-8).
    static QByteArray blob(const QString& sql, const QVariantMap& params)
    {
        auto db = open(kSysdba);
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        QByteArray bytes;
        if (st.next() && !st.field(0).isNull())
            bytes = BlobSource::unread(tr, st.field(0).value<BlobId>()).read();
        st.close();
        tr.commit();
        return bytes;
    }

    // A photo record of `registrant`, inserted by that user; its number.
    static int insert(const QString& registrant, const QString& title,
                      const QByteArray& picture = {})
    {
        // The insert runs on the registrant's own attachment, so REGISTRANT names the inserting
        // user. An empty picture is sent as NULL.
        auto db = open(registrant);
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral(
            "insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE, GAZOU, SATUEIYOUSI, "
            "BIKOU) values (GEN_ID(GEN_PHOTODIARY_ID, 1), current_timestamp, :R, :T, :G, "
            "'晴れた朝', '三脚使用') returning TOUROKUID"));
        st.setParam(QStringLiteral("R"), registrant);
        st.setParam(QStringLiteral("T"), title);
        st.setParam(QStringLiteral("G"), picture.isEmpty() ? QVariant() : QVariant(picture));
        st.execute();
        const int id = st.field(0).toInt();
        tr.commit();
        return id;
    }

    // max(BINID) picks the latest bin entry for the record. When there is none, the null result
    // reads as 0.
    static int binIdOf(int recordId)
    {
        return value(QStringLiteral("select max(BINID) from PHOTODIARY_BIN where TOUROKUID = :ID"),
                     {{QStringLiteral("ID"), recordId}})
            .toInt();
    }

    // Restores on the user's own attachment and returns the number the record came back under.
    static int restore(const QString& user, int binId)
    {
        auto db = open(user);
        Transaction tr(*db);
        const int id = PhotoBin::restore(*db, tr, binId);
        tr.commit();
        return id;
    }

    // Shared by every test in the suite and set once in SetUpTestSuite.
    static inline QString s_name;
    static inline QString s_password;
};

TEST_F(ServerRules, OnlyTheRegistrantOrSysdbaChangesAPhotoAndOnlySysdbaTheTwoLists)
{
    // refusal is what ServerOwnership reads from the error, and None when the statement commits.
    struct Case
    {
        const char* name;
        QString user;
        QString sql; // :ID is a record of kTaro's
        Refusal refusal;
        bool refused;
    };
    // The first four cases must be refused: changing or deleting another's record, handing one's
    // own record away, and inserting in another's name. The rest commit, including SYSDBA on
    // another's record.
    const Case cases[] = {
        {"another's title", kHanako,
         QStringLiteral("update PHOTODIARY set TITLE = 'x' where TOUROKUID = :ID"), Refusal::Edit,
         true},
        {"another's record deleted", kHanako,
         QStringLiteral("delete from PHOTODIARY where TOUROKUID = :ID"), Refusal::Delete, true},
        {"one's own record given away", kTaro,
         QStringLiteral("update PHOTODIARY set REGISTRANT = 'BIN_HANAKO' where TOUROKUID = :ID"),
         Refusal::Edit, true},
        {"a record in another's name", kTaro,
         QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT) values "
                        "(GEN_ID(GEN_PHOTODIARY_ID, 1) + 0 * :ID, current_timestamp, "
                        "'BIN_HANAKO')"),
         Refusal::Edit, true},
        // The lists are every member's to retype and save.
        {"a theme", kTaro,
         QStringLiteral("insert into THEME (DISPORDER, THEME) values (:ID, '夜景')"), Refusal::None,
         false},
        {"a photographer", kTaro,
         QStringLiteral("insert into SATUEISHA (DISPORDER, SATUEISHA) values (:ID, '山田')"),
         Refusal::None, false},
        {"one's own title", kTaro,
         QStringLiteral("update PHOTODIARY set TITLE = '自分の題' where TOUROKUID = :ID"),
         Refusal::None, false},
        {"a keyword", kTaro,
         QStringLiteral("insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (:ID, '夜景', "
                        "'橋')"),
         Refusal::None, false},
        {"SYSDBA on another's", kSysdba,
         QStringLiteral("update PHOTODIARY set TITLE = '管理者の題' where TOUROKUID = :ID"),
         Refusal::None, false},
        {"SYSDBA's theme", kSysdba,
         QStringLiteral("insert into THEME (DISPORDER, THEME) values (:ID, '夜景')"), Refusal::None,
         false},
    };
    // Every case works on a fresh record of kTaro's, so earlier cases cannot affect it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = insert(kTaro, QStringLiteral("元の題"));
        const auto error = attempt(c.user, c.sql, {{QStringLiteral("ID"), id}});
        // The error's text is shown only when the expectation fails.
        EXPECT_EQ(error.has_value(), c.refused) << (error ? error->what() : "");
        EXPECT_EQ(error ? ServerOwnership::refusalOf(*error) : Refusal::None, c.refusal);
        // A refused statement leaves the record as inserted: the original title followed by kTaro.
        if (c.refused) {
            EXPECT_EQ(value(QStringLiteral("select TITLE || REGISTRANT from PHOTODIARY "
                                           "where TOUROKUID = :ID"),
                            {{QStringLiteral("ID"), id}})
                          .toString(),
                      QStringLiteral("元の題") + kTaro);
        }
    }
    // An insert without a registrant is the inserting user's.
    EXPECT_FALSE(attempt(kHanako, QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI) "
                                                 "values (-7, current_timestamp)")));
    // The omitted registrant was filled with the inserting user's name. The fixed number -7 is
    // used only here within the suite's shared catalogue.
    EXPECT_EQ(value(QStringLiteral("select REGISTRANT from PHOTODIARY where TOUROKUID = -7")),
              QVariant(kHanako));
}

TEST_F(ServerRules, ADeletedPhotoWaitsWholeInTheBinAndComesBackUnderItsNumber)
{
    // A generated landscape JPEG, so the picture's round trip through the bin is checked byte for
    // byte.
    const QByteArray picture =
        ScenePictures::jpeg(ScenePictures::scene(ScenePictures::Kind::Landscape, 3, 320, 240));
    const int id = insert(kTaro, QStringLiteral("湖の朝"), picture);
    // The member deletes their own record, which puts it into the bin.
    ASSERT_FALSE(attempt(kTaro, QStringLiteral("delete from PHOTODIARY where TOUROKUID = :ID"),
                         {{QStringLiteral("ID"), id}}));

    const int binId = binIdOf(id);
    ASSERT_GT(binId, 0);
    const QVariantMap bin{{QStringLiteral("B"), binId}};
    // The bin row records who deleted the record, alongside the record's own columns.
    EXPECT_EQ(value(QStringLiteral("select DELETED_BY || '|' || TITLE from PHOTODIARY_BIN "
                                   "where BINID = :B"),
                    bin)
                  .toString(),
              kTaro + QStringLiteral("|湖の朝"));
    // The picture and both memo blobs are copied whole into the bin.
    EXPECT_EQ(blob(QStringLiteral("select GAZOU from PHOTODIARY_BIN where BINID = :B"), bin),
              picture);
    EXPECT_EQ(QString::fromUtf8(blob(
                  QStringLiteral("select SATUEIYOUSI from PHOTODIARY_BIN where BINID = :B"), bin)),
              QStringLiteral("晴れた朝"));
    EXPECT_EQ(QString::fromUtf8(
                  blob(QStringLiteral("select BIKOU from PHOTODIARY_BIN where BINID = :B"), bin)),
              QStringLiteral("三脚使用"));

    // The record comes back under its own number, since nothing took that number meanwhile.
    EXPECT_EQ(restore(kTaro, binId), id);
    EXPECT_EQ(blob(QStringLiteral("select GAZOU from PHOTODIARY where TOUROKUID = :ID"),
                   {{QStringLiteral("ID"), id}}),
              picture);
    EXPECT_EQ(
        QString::fromUtf8(blob(QStringLiteral("select BIKOU from PHOTODIARY where TOUROKUID = :ID"),
                               {{QStringLiteral("ID"), id}})),
        QStringLiteral("三脚使用"));
    EXPECT_EQ(value(QStringLiteral("select REGISTRANT || TITLE from PHOTODIARY "
                                   "where TOUROKUID = :ID"),
                    {{QStringLiteral("ID"), id}})
                  .toString(),
              kTaro + QStringLiteral("湖の朝"));
    // Restoring removes the entry from the bin.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PHOTODIARY_BIN where BINID = :B"), bin).toInt(),
        0);
}

TEST_F(ServerRules, ARestoreTakesANewNumberWhenItsOwnIsTaken)
{
    const int id = insert(kTaro, QStringLiteral("古い番号"));
    ASSERT_FALSE(attempt(kTaro, QStringLiteral("delete from PHOTODIARY where TOUROKUID = :ID"),
                         {{QStringLiteral("ID"), id}}));
    // Another record under the same number meanwhile.
    ASSERT_FALSE(attempt(kSysdba,
                         QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, "
                                        "TITLE) values (:ID, current_timestamp, 'SYSDBA', '先客')"),
                         {{QStringLiteral("ID"), id}}));

    // SYSDBA's record now holds the old number, so the restore gives the record a new, larger
    // number and leaves the other record alone.
    const int restored = restore(kTaro, binIdOf(id));
    EXPECT_GT(restored, id);
    EXPECT_EQ(value(QStringLiteral("select TITLE from PHOTODIARY where TOUROKUID = :ID"),
                    {{QStringLiteral("ID"), restored}}),
              QVariant(QStringLiteral("古い番号")));
    EXPECT_EQ(value(QStringLiteral("select TITLE from PHOTODIARY where TOUROKUID = :ID"),
                    {{QStringLiteral("ID"), id}}),
              QVariant(QStringLiteral("先客")));
}

TEST_F(ServerRules, OnlyTheRegistrantOrSysdbaRestoresOrRemovesFromTheBin)
{
    const int id = insert(kTaro, QStringLiteral("他人のごみ"));
    ASSERT_FALSE(attempt(kTaro, QStringLiteral("delete from PHOTODIARY where TOUROKUID = :ID"),
                         {{QStringLiteral("ID"), id}}));
    const int binId = binIdOf(id);
    const QVariantMap bin{{QStringLiteral("B"), binId}};

    // Hanako neither registered the record nor is SYSDBA. Restore is refused as Refusal::Restore
    // and remove as Refusal::Delete.
    const auto restoreRefused =
        attempt(kHanako, QStringLiteral("execute procedure PHOTODIARY_BIN_RESTORE :B"), bin);
    ASSERT_TRUE(restoreRefused);
    EXPECT_EQ(ServerOwnership::refusalOf(*restoreRefused), Refusal::Restore);
    const auto removeRefused =
        attempt(kHanako, QStringLiteral("execute procedure PHOTODIARY_BIN_REMOVE :B"), bin);
    ASSERT_TRUE(removeRefused);
    EXPECT_EQ(ServerOwnership::refusalOf(*removeRefused), Refusal::Delete);
    // The refusals changed nothing: the entry is still in the bin and the record is still absent.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PHOTODIARY_BIN where BINID = :B"), bin).toInt(),
        1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from PHOTODIARY where TOUROKUID = :ID"),
                    {{QStringLiteral("ID"), id}})
                  .toInt(),
              0);

    // SYSDBA may remove the entry. A later restore by the owner then fails with an error that
    // PhotoBin::isGone recognises.
    EXPECT_FALSE(
        attempt(kSysdba, QStringLiteral("execute procedure PHOTODIARY_BIN_REMOVE :B"), bin));
    const auto gone =
        attempt(kTaro, QStringLiteral("execute procedure PHOTODIARY_BIN_RESTORE :B"), bin);
    ASSERT_TRUE(gone);
    EXPECT_TRUE(PhotoBin::isGone(*gone)) << gone->what();
}

TEST_F(ServerRules, MembersReadTheBinButNobodyButSysdbaChangesIt)
{
    const int id = insert(kTaro, QStringLiteral("消えない"));
    ASSERT_FALSE(attempt(kTaro, QStringLiteral("delete from PHOTODIARY where TOUROKUID = :ID"),
                         {{QStringLiteral("ID"), id}}));
    const QVariantMap bin{{QStringLiteral("B"), binIdOf(id)}};
    // Both the owner and another member are refused every direct insert, update or delete on the
    // bin table with a privilege error. Reading the bin through PhotoBin::list still returns the
    // entry.
    for (const QString& user : {kTaro, kHanako}) {
        SCOPED_TRACE(user.toStdString());
        for (const QString& sql :
             {QStringLiteral("delete from PHOTODIARY_BIN where BINID = :B"),
              QStringLiteral("update PHOTODIARY_BIN set TITLE = '書き換え' where BINID = :B"),
              QStringLiteral("insert into PHOTODIARY_BIN (DELETED_AT, DELETED_BY, TOUROKUID, "
                             "SATUEIBI) values (current_timestamp, 'X', :B, current_timestamp)")}) {
            const auto error = attempt(user, sql, bin);
            ASSERT_TRUE(error) << sql.toStdString();
            EXPECT_EQ(error->category(), DatabaseError::Category::Privilege) << error->what();
        }
        auto db = open(user);
        Transaction tr(*db);
        EXPECT_FALSE(PhotoBin::list(*db, tr).empty());
        tr.commit();
    }
    // The bin entry's title is unchanged after all six refused attempts.
    EXPECT_EQ(value(QStringLiteral("select TITLE from PHOTODIARY_BIN where BINID = :B"), bin),
              QVariant(QStringLiteral("消えない")));
}

} // namespace
