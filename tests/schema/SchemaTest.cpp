/*
 * Checks the schema of a new TempCatalogue against the system tables: each listed column's type,
 * length or blob sub-type, and required flag. It also checks the named indices and whether they
 * are unique, and the generator's first value. It checks that the database fills list keys itself,
 * and that Japanese text survives a round trip between two attachments. Each test gets a fresh
 * catalogue, with one connection and one transaction from the fixture.
 */
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/support/TempCatalogue.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

// RDB$FIELD_TYPE codes of the system tables.
enum : int
{
    Smallint = 7,
    Integer = 8,
    Date = 12,
    Varchar = 37,
    Char = 14,
    Timestamp = 35,
    Bigint = 16,
    // For a blob, the sub-type stands in the length field: 1 for text, 0 for binary.
    Blob = 261
};

struct Column
{
    const char* table;
    const char* name;
    int type;
    int length; // characters for CHAR and VARCHAR, blob sub-type for BLOB, 0 otherwise
    // Set when the column or its domain is NOT NULL, matching the coalesce of both flags in the
    // query.
    bool required;
};

// Every user column of the schema except one. The test needs each of these to exist, and the total
// count to be this list plus one.
const Column kColumns[] = {
    {"PHOTODIARY", "TOUROKUID", Integer, 0, true},
    {"PHOTODIARY", "SATUEIBI", Timestamp, 0, true},
    {"PHOTODIARY", "SATUEITI", Varchar, 80, false},
    {"PHOTODIARY", "SATUEISHA", Varchar, 80, false},
    {"PHOTODIARY", "THEME", Varchar, 80, false},
    {"PHOTODIARY", "KEYWORD", Varchar, 80, false},
    {"PHOTODIARY", "TITLE", Varchar, 80, false},
    {"PHOTODIARY", "SATUEIYOUSI", Blob, 1, false},
    {"PHOTODIARY", "MAKER", Varchar, 80, false},
    {"PHOTODIARY", "CAMERA", Varchar, 80, false},
    {"PHOTODIARY", "DIRNAME", Varchar, 256, false},
    {"PHOTODIARY", "FILENAME", Varchar, 80, false},
    {"PHOTODIARY", "GAZOU", Blob, 0, false},
    {"PHOTODIARY", "HOZONBI", Date, 0, false},
    {"PHOTODIARY", "OKINIIRI", Smallint, 0, false},
    {"PHOTODIARY", "JUUYOU", Smallint, 0, false},
    {"PHOTODIARY", "OUBOSAKUHINKA", Smallint, 0, false},
    {"PHOTODIARY", "OUBOSAKI", Varchar, 80, false},
    {"PHOTODIARY", "OUBOTHEME", Varchar, 80, false},
    {"PHOTODIARY", "OUBOTITLE", Varchar, 80, false},
    {"PHOTODIARY", "SIMEKIRIBI", Date, 0, false},
    {"PHOTODIARY", "OUBOBI", Date, 0, false},
    {"PHOTODIARY", "BIKOU", Blob, 1, false},
    {"PHOTODIARY", "REGISTRANT", Varchar, 31, false},
    {"THEME", "TOUROKUID", Integer, 0, true},
    {"THEME", "DISPORDER", Smallint, 0, false},
    {"THEME", "THEME", Varchar, 40, true},
    {"SATUEISHA", "DISPORDER", Smallint, 0, false},
    {"SATUEISHA", "SATUEISHA", Varchar, 120, true},
    {"KEYWORD", "TOUROKUID", Integer, 0, true},
    {"KEYWORD", "DISPORDER", Smallint, 0, false},
    {"KEYWORD", "THEME", Varchar, 40, true},
    {"KEYWORD", "KEYWORD", Varchar, 40, true},
    {"CATALOGUE_VERSION", "VERSION", Integer, 0, true},
    {"PHOTODIARY_ROWS", "DELTA", Integer, 0, true},
    {"CATALOGUE_BACKUP", "MADE_AT", Timestamp, 0, true},
    {"CATALOGUE_BACKUP", "MADE_BY", Varchar, 63, true},
    {"PHOTODIARY_FOLDED", "TOUROKUID", Integer, 0, true},
    {"PHOTODIARY_FOLDED", "SATUEITI", Varchar, 100, false},
    {"PHOTODIARY_FOLDED", "THEME", Varchar, 100, false},
    {"PHOTODIARY_FOLDED", "KEYWORD", Varchar, 100, false},
    {"PHOTODIARY_FOLDED", "TITLE", Varchar, 100, false},
    {"PHOTODIARY_FOLDED", "SATUEIYOUSI", Blob, 1, false},
    {"PHOTODIARY_FOLDED", "OUBOSAKI", Varchar, 100, false},
    {"PHOTODIARY_FOLDED", "OUBOTHEME", Varchar, 100, false},
    {"PHOTODIARY_FOLDED", "OUBOTITLE", Varchar, 100, false},
    {"PHOTODIARY_FOLDED", "ALLTEXTS", Blob, 1, false},
    {"PHOTODIARY_FOLDED", "FOLDED", Smallint, 0, false},
    {"SEARCHSYNONYM", "TOUROKUID", Integer, 0, true},
    {"SEARCHSYNONYM", "DISPORDER", Smallint, 0, false},
    {"SEARCHSYNONYM", "SYNONYMS", Varchar, 200, true},
    {"PHOTODIARY_FINGERPRINT", "TOUROKUID", Integer, 0, true},
    // A photo whose picture changed keeps its file's hash without a fingerprint.
    {"PHOTODIARY_FINGERPRINT", "PICTUREHASH", Bigint, 0, false},
    {"PHOTODIARY_FINGERPRINT", "PICTURELENGTH", Integer, 0, false},
    {"PHOTODIARY_FINGERPRINT", "FILESHA256", Char, 64, false},
    {"PHOTODIARY_CONTESTENTRY", "TOUROKUID", Integer, 0, true},
    {"PHOTODIARY_CONTESTENTRY", "DIRNAME", Varchar, 256, false},
    {"PHOTODIARY_CONTESTENTRY", "FILENAME", Varchar, 80, false},
    {"CHANGE_LOG", "SEQ", Bigint, 0, true},
    {"CHANGE_LOG", "TABLE_NAME", Varchar, 31, true},
    {"CHANGE_LOG", "RECORD_ID", Integer, 0, true},
    {"CHANGE_LOG", "CHANGE_KIND", Char, 1, true},
    {"CHANGE_LOG", "USER_NAME", Varchar, 63, false},
    {"CHANGE_LOG", "CHANGED_AT", Timestamp, 0, true},
    {"CHANGE_LOG_FIELD", "SEQ", Bigint, 0, true},
    {"CHANGE_LOG_FIELD", "FIELD_NAME", Varchar, 31, true},
    {"CHANGE_LOG_FIELD", "OLD_VALUE", Varchar, 400, false},
    {"CHANGE_LOG_FIELD", "NEW_VALUE", Varchar, 400, false},
    {"PHOTODIARY_BIN", "BINID", Integer, 0, true},
    {"PHOTODIARY_BIN", "DELETED_AT", Timestamp, 0, true},
    {"PHOTODIARY_BIN", "DELETED_BY", Varchar, 31, true},
    {"PHOTODIARY_BIN", "TOUROKUID", Integer, 0, true},
    {"PHOTODIARY_BIN", "SATUEIBI", Timestamp, 0, true},
    {"PHOTODIARY_BIN", "SATUEITI", Varchar, 80, false},
    {"PHOTODIARY_BIN", "SATUEISHA", Varchar, 80, false},
    {"PHOTODIARY_BIN", "THEME", Varchar, 80, false},
    {"PHOTODIARY_BIN", "KEYWORD", Varchar, 80, false},
    {"PHOTODIARY_BIN", "TITLE", Varchar, 80, false},
    {"PHOTODIARY_BIN", "SATUEIYOUSI", Blob, 1, false},
    {"PHOTODIARY_BIN", "MAKER", Varchar, 80, false},
    {"PHOTODIARY_BIN", "CAMERA", Varchar, 80, false},
    {"PHOTODIARY_BIN", "DIRNAME", Varchar, 256, false},
    {"PHOTODIARY_BIN", "FILENAME", Varchar, 80, false},
    {"PHOTODIARY_BIN", "GAZOU", Blob, 0, false},
    {"PHOTODIARY_BIN", "HOZONBI", Date, 0, false},
    {"PHOTODIARY_BIN", "OKINIIRI", Smallint, 0, false},
    {"PHOTODIARY_BIN", "JUUYOU", Smallint, 0, false},
    {"PHOTODIARY_BIN", "OUBOSAKUHINKA", Smallint, 0, false},
    {"PHOTODIARY_BIN", "OUBOSAKI", Varchar, 80, false},
    {"PHOTODIARY_BIN", "OUBOTHEME", Varchar, 80, false},
    {"PHOTODIARY_BIN", "OUBOTITLE", Varchar, 80, false},
    {"PHOTODIARY_BIN", "SIMEKIRIBI", Date, 0, false},
    {"PHOTODIARY_BIN", "OUBOBI", Date, 0, false},
    {"PHOTODIARY_BIN", "BIKOU", Blob, 1, false},
    {"PHOTODIARY_BIN", "REGISTRANT", Varchar, 31, false},
    {"CATALOGUE_SETTING", "NAME", Varchar, 31, true},
    {"CATALOGUE_SETTING", "INTVALUE", Integer, 0, false},
};

// Members are built in declaration order: the catalogue, then a connection to it, then a
// transaction on that connection. They are destroyed in reverse, so the transaction goes before
// the connection and the connection before the catalogue.
class SchemaTest : public testing::Test
{
protected:
    TempCatalogue catalogue;
    std::unique_ptr<Database> db = catalogue.open();
    Transaction tr{*db};
};

TEST_F(SchemaTest, EveryColumnHasItsTypeLengthAndRequiredFlag)
{
    SqlStatement st(*db, tr);
    st.setSql(QStringLiteral(
        "select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, "
        "f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_SUB_TYPE, "
        "coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "where rf.RDB$SYSTEM_FLAG = 0"));
    // Keyed by (table, column), holding the type, the length as defined for Column, and the
    // required flag.
    std::map<std::pair<QString, QString>, std::tuple<int, int, bool>> actual;
    st.execute();
    while (st.next()) {
        const int type = st.field(2).toInt();
        // A VARCHAR(80) gives 80 from the character length, a text BLOB gives its sub-type 1, and
        // an INTEGER gives 0.
        const int length = type == Varchar || type == Char ? st.field(3).toInt()
                           : type == Blob                  ? st.field(4).toInt()
                                                           : 0;
        actual[{st.field(0).toString(), st.field(1).toString()}] = {type, length,
                                                                    st.field(5).toInt() != 0};
    }
    for (const Column& c : kColumns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.name);
        const auto it = actual.find({QString::fromLatin1(c.table), QString::fromLatin1(c.name)});
        // A missing column ends the whole test here, since ASSERT returns from the test body and
        // not just from the loop.
        ASSERT_NE(it, actual.end());
        EXPECT_EQ(std::get<0>(it->second), c.type);
        EXPECT_EQ(std::get<1>(it->second), c.length);
        EXPECT_EQ(std::get<2>(it->second), c.required);
    }
    // SATUEISHA has its own key column besides the two the programs use.
    EXPECT_EQ(actual.size(), std::size(kColumns) + 1);
}

TEST_F(SchemaTest, IndicesAndGeneratorExist)
{
    SqlStatement st(*db, tr);
    st.setSql(QStringLiteral(
        "select trim(RDB$INDEX_NAME), trim(RDB$RELATION_NAME), coalesce(RDB$UNIQUE_FLAG, 0) "
        "from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    std::map<QString, std::pair<QString, bool>> indices;
    st.execute();
    while (st.next())
        indices[st.field(0).toString()] = {st.field(1).toString(), st.field(2).toInt() != 0};
    using Index = std::pair<QString, bool>;
    // operator[] inserts an empty pair for a missing name. An absent index therefore fails this
    // comparison, showing an empty table name, rather than throwing.
    EXPECT_EQ(indices[QStringLiteral("THEME_DISPORDER_IDX")],
              Index(QStringLiteral("THEME"), false));
    EXPECT_EQ(indices[QStringLiteral("SATUEISHA_DISPORDER_IDX")],
              Index(QStringLiteral("SATUEISHA"), false));
    EXPECT_EQ(indices[QStringLiteral("KEYWORD_DISPORDR_IDX")],
              Index(QStringLiteral("KEYWORD"), false));
    EXPECT_EQ(indices[QStringLiteral("PK_KEYWORD")], Index(QStringLiteral("KEYWORD"), true));
    EXPECT_EQ(indices[QStringLiteral("PK_PHOTODIARY")], Index(QStringLiteral("PHOTODIARY"), true));
    EXPECT_EQ(indices[QStringLiteral("CHANGE_LOG_AT")], Index(QStringLiteral("CHANGE_LOG"), false));
    EXPECT_EQ(indices[QStringLiteral("CHANGE_LOG_RECORD")],
              Index(QStringLiteral("CHANGE_LOG"), false));
    // The folder import looks files up by their SHA-256.
    EXPECT_EQ(indices[QStringLiteral("PHOTODIARY_FINGERPRINT_FILE")],
              Index(QStringLiteral("PHOTODIARY_FINGERPRINT"), false));

    // A fresh catalogue's generator gives 1 on its first increment, which shows that creating the
    // catalogue drew nothing from it.
    SqlStatement gen(*db, tr);
    gen.setSql(
        QStringLiteral("SELECT GEN_ID(GEN_PHOTODIARY_ID, 1) AS TOUROKUID FROM RDB$DATABASE"));
    gen.execute();
    ASSERT_TRUE(gen.next());
    EXPECT_EQ(gen.field(QStringLiteral("TOUROKUID")).toLongLong(), 1);
}

TEST_F(SchemaTest, ListKeysAreFilledByTheDatabase)
{
    SqlStatement insert(*db, tr);
    insert.setSql(QStringLiteral("insert into THEME (DISPORDER, THEME) values (:D, :T)"));
    // The same prepared insert runs twice with new values. TOUROKUID is never given.
    for (int i = 0; i < 2; ++i) {
        insert.setParam(QStringLiteral("D"), i);
        insert.setParam(QStringLiteral("T"), QStringLiteral("テーマ%1").arg(i));
        insert.execute();
    }
    SqlStatement keys(*db, tr);
    // count(TOUROKUID) skips nulls. Both counts being 2 means the database gave each row its own
    // non-null key.
    keys.setSql(QStringLiteral("select count(distinct TOUROKUID), count(TOUROKUID) from THEME"));
    keys.execute();
    ASSERT_TRUE(keys.next());
    EXPECT_EQ(keys.field(0).toInt(), 2);
    EXPECT_EQ(keys.field(1).toInt(), 2);
}

TEST_F(SchemaTest, JapaneseTextSurvivesARoundTripThroughUnicodeFss)
{
    // Full-width and half-width characters in a VARCHAR, and a CRLF line break in the text blob,
    // must all come back unchanged.
    const QString place = QStringLiteral("京都市東山区　円山公園（ｼﾀﾞﾚｻﾞｸﾗ）");
    const QString notes = QStringLiteral("夕暮れのしだれ桜。\r\n三脚は使えず。");
    SqlStatement insert(*db, tr);
    insert.setSql(
        QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, SATUEITI, SATUEIYOUSI) "
                       "values (1, :SATUEIBI, :SATUEITI, :SATUEIYOUSI)"));
    insert.setParam(QStringLiteral("SATUEIBI"), QDateTime(QDate(2024, 3, 30), QTime(17, 55, 12)));
    insert.setParam(QStringLiteral("SATUEITI"), place);
    insert.setParam(QStringLiteral("SATUEIYOUSI"), notes);
    insert.execute();
    // Committed so that the second attachment can see the record.
    tr.commit();

    // A second attachment reads what the first one stored.
    auto other = catalogue.open();
    Transaction tr2(*other);
    SqlStatement read(*other, tr2);
    read.setSql(QStringLiteral(
        "select SATUEITI, cast(SATUEIYOUSI as varchar(200)) as NOTES, SATUEIBI from PHOTODIARY"));
    read.execute();
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.field(QStringLiteral("SATUEITI")).toString(), place);
    EXPECT_EQ(read.field(QStringLiteral("NOTES")).toString(), notes);
    // The timestamp must come back to the second.
    EXPECT_EQ(read.field(QStringLiteral("SATUEIBI")).toDateTime(),
              QDateTime(QDate(2024, 3, 30), QTime(17, 55, 12)));
}

} // namespace
