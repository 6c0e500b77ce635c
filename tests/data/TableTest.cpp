#include "data/Table.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/support/TempCatalogue.h"

#include <gtest/gtest.h>

namespace {

class TableTest : public ::testing::Test
{
protected:
    TableTest() { transaction.setParams({"read_committed", "rec_version", "nowait"}); }

    QStringList column(Table& table, const char* name)
    {
        QStringList out;
        for (table.first(); !table.eof(); table.next())
            out << table.fieldByName(name)->asString();
        return out;
    }

    void addRow(Table& table, const QVariantMap& values)
    {
        table.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            table.fieldByName(it.key())->setValue(it.value());
        table.post();
    }

    TempCatalogue catalogue;
    std::unique_ptr<Database> db = catalogue.open();
    Transaction transaction{*db};
};

TEST_F(TableTest, ReadsInTheIndexOrderAndTheDatabaseFillsTheId)
{
    Table themes(*db, transaction);
    themes.setTableName("THEME");
    themes.setIndexName("THEME_DISPORDER_IDX");
    themes.open();
    EXPECT_FALSE(themes.fieldByName("TOUROKUID")->required());
    EXPECT_TRUE(themes.fieldByName("THEME")->required());
    addRow(themes, {{"DISPORDER", 2}, {"THEME", "祭り"}});
    addRow(themes, {{"DISPORDER", 0}, {"THEME", "風景"}});
    addRow(themes, {{"DISPORDER", 1}, {"THEME", "花"}});
    EXPECT_GT(themes.fieldByName("TOUROKUID")->asInteger(), 0);
    transaction.commitRetaining();

    themes.close();
    themes.open();
    EXPECT_EQ(column(themes, "THEME"), (QStringList{"風景", "花", "祭り"}));

    // Edit and delete address the row itself (the table has no key).
    ASSERT_TRUE(themes.locate("THEME", "花"));
    themes.edit();
    themes.fieldByName("DISPORDER")->setValue(5);
    themes.post();
    ASSERT_TRUE(themes.locate("THEME", "風景"));
    themes.deleteRecord();
    transaction.commit();
    themes.open();
    EXPECT_EQ(column(themes, "THEME"), (QStringList{"祭り", "花"}));

    // The list maintenance empties a table from its first row.
    while (!themes.isEmpty()) {
        themes.first();
        themes.deleteRecord();
    }
    transaction.commit();
    themes.open();
    EXPECT_TRUE(themes.isEmpty());
}

TEST_F(TableTest, FilterOnExactTextSwitchesOnAndOff)
{
    Table keywords(*db, transaction);
    keywords.setTableName("KEYWORD");
    keywords.setIndexName("KEYWORD_DISPORDR_IDX");
    keywords.open();
    addRow(keywords, {{"DISPORDER", 1}, {"THEME", "花"}, {"KEYWORD", "紫陽花"}});
    addRow(keywords, {{"DISPORDER", 0}, {"THEME", "花"}, {"KEYWORD", "桜"}});
    addRow(keywords, {{"DISPORDER", 0}, {"THEME", "花 "}, {"KEYWORD", "末尾に空白"}});
    addRow(keywords, {{"DISPORDER", 2}, {"THEME", "風景"}, {"KEYWORD", "山"}});

    keywords.setFilter("THEME", "花");
    EXPECT_EQ(keywords.recordCount(), 4); // not in force until filtered
    keywords.setFiltered(true);
    EXPECT_EQ(column(keywords, "KEYWORD"), (QStringList{"桜", "紫陽花"}));
    keywords.setFilter("THEME", "");
    EXPECT_TRUE(keywords.isEmpty());
    keywords.setFilter("THEME", "風景");
    EXPECT_EQ(column(keywords, "KEYWORD"), (QStringList{"山"}));

    // The filter is kept across close and reopen, as a refresh does.
    transaction.commit();
    keywords.open();
    EXPECT_EQ(column(keywords, "KEYWORD"), (QStringList{"山"}));
    keywords.setFiltered(false);
    EXPECT_EQ(keywords.recordCount(), 4);
}

// A required field is refused before the post reaches the database when it
// holds no value; blanks are a value, as the server stores them.
TEST_F(TableTest, ARequiredFieldLeftEmptyIsRefusedWithItsLabel)
{
    Table themes(*db, transaction);
    themes.setTableName("THEME");
    themes.open();
    themes.fieldByName("THEME")->setDisplayLabel("テーマ");
    themes.append();
    themes.fieldByName("THEME")->setValue("");
    EXPECT_EQ(themes.unfitValue(), "テーマが入力されていません。");
    try {
        themes.post();
        ADD_FAILURE() << "an empty required field was posted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "テーマが入力されていません。");
        EXPECT_EQ(e.category(), DatabaseError::Category::Constraint);
    }
    themes.fieldByName("THEME")->setValue(QString(41, u'長'));
    EXPECT_EQ(themes.unfitValue(), "「テーマ」は40文字までです。");
    themes.fieldByName("THEME")->setValue("  ");
    EXPECT_EQ(themes.unfitValue(), "");
    themes.post();
    EXPECT_FALSE(themes.hasPendingRecord());
    EXPECT_EQ(themes.recordCount(), 1);
}

TEST_F(TableTest, UnknownIndexFailsTheOpen)
{
    Table themes(*db, transaction);
    themes.setTableName("THEME");
    themes.setIndexName("NO_SUCH_IDX");
    EXPECT_THROW(themes.open(), DatabaseError);
    EXPECT_FALSE(themes.isActive());
}

// Table and column names go into the statements as delimited identifiers: a
// name with a double quote in it, or one that is a keyword, still names itself
// in the select, the writes, the lost-update check and the read of a blob by key.
TEST_F(TableTest, NamesWithADoubleQuoteOrAKeywordAreQuoted)
{
    {
        Transaction ddl(*db);
        SqlStatement st(*db, ddl);
        for (const char* sql :
             {"create table \"Odd \"\"Name\"\"\" (ID integer not null primary key, "
              "\"ORDER\" integer, NOTE blob sub_type text)",
              "create index ODD_ORDER_IDX on \"Odd \"\"Name\"\"\" (\"ORDER\")"}) {
            st.setSql(QString::fromUtf8(sql));
            st.execute();
            ddl.commitRetaining();
        }
        ddl.commit();
    }
    Table odd(*db, transaction);
    odd.setTableName(QStringLiteral("Odd \"Name\""));
    odd.setIndexName("ODD_ORDER_IDX");
    odd.open();
    addRow(odd, {{"ID", 1}, {"ORDER", 2}, {"NOTE", "二番目"}});
    addRow(odd, {{"ID", 2}, {"ORDER", 1}, {"NOTE", "一番目"}});
    transaction.commit();

    odd.open();
    EXPECT_EQ(column(odd, "NOTE"), (QStringList{"一番目", "二番目"}));
    ASSERT_TRUE(odd.locate("ID", 1));
    odd.edit();
    odd.fieldByName("ORDER")->setValue(0);
    odd.post();
    ASSERT_TRUE(odd.locate("ID", 2));
    odd.deleteRecord();
    transaction.commit();
    odd.open();
    EXPECT_EQ(column(odd, "NOTE"), (QStringList{"二番目"}));
}

} // namespace
