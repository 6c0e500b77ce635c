/*
 * Tests the record rules the data module applies to its photo dataset. It checks who may edit or
 * delete a record, what a new record is given, how the counter and registrant caption follow the
 * cursor, and which commands are enabled in each dataset state. Each test opens PhotoDiarySession
 * modules on a temporary catalogue, may attach a RecordingView through rules().setView, then
 * drives the dataset. Committed rows are read back through a separate SYSDBA attachment with
 * CatalogueRows. A refusal surfaces as AbortOperation plus a warning box, whose texts
 * expectPrompts checks in order.
 */
#include "catalogue/PhotoDiaryRules.h"
#include "data/AbortOperation.h"
#include "tests/catalogue/PhotoDiarySession.h"

#include <gtest/gtest.h>

namespace {

// A fixed shooting time, so records made from it with day offsets have known, distinct dates.
const QDateTime kShot(QDate(2024, 5, 3), QTime(9, 20));

class RecordRulesTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;

    void expectPrompts(const QStringList& texts) { expectPromptTexts(prompter, texts); }
};

TEST_F(RecordRulesTest, NewRecordsTakeTheUpperCaseLoginAndIdsThatACancelLeavesAGapIn)
{
    // The session grants the lower-case login everything before logging it in.
    PhotoDiarySession yamada(prompter, catalogue, QStringLiteral("yamada"));
    RecordingView view;
    yamada.dm->rules().setView(&view);
    DataSet& photos = yamada.photos();

    // Appending fills REGISTRANT with the upper-cased login at once, and the view's registrant
    // caption follows.
    photos.append();
    EXPECT_EQ(yamada.field("REGISTRANT")->asString(), QStringLiteral("YAMADA"));
    EXPECT_EQ(view.registrant, QStringLiteral("登録者：YAMADA"));
    // The new record counts after the last, and in the total while it is appended.
    EXPECT_EQ(view.counter, QStringLiteral("1 / 1"));
    // The id is already assigned when append returns, and the statement that fetched it has been
    // closed again.
    EXPECT_FALSE(yamada.dm->IBSQLGetID.isOpen());
    const int first = yamada.field("TOUROKUID")->asInteger();
    yamada.field("SATUEIBI")->setAsDateTime(kShot);
    photos.post();
    // The cancelled append still used up an id, so the second posted record gets first + 2,
    // leaving a gap.
    photos.append();
    photos.cancel();
    photos.append();
    yamada.field("SATUEIBI")->setAsDateTime(kShot.addDays(1));
    yamada.field("TITLE")->setAsString(QStringLiteral("二枚目"));
    photos.post();
    // commitRetaining makes both posts visible to other attachments while the dataset stays open.
    yamada.dm->IBTranPhotoDiary.commitRetaining();

    EXPECT_EQ(yamada.field("TOUROKUID")->asInteger(), first + 2);
    EXPECT_EQ(CatalogueRows::count(catalogue), 2);
    EXPECT_EQ(CatalogueRows::title(catalogue, first + 2).toString(), QStringLiteral("二枚目"));
    EXPECT_EQ(CatalogueRows::value(catalogue, QStringLiteral("select REGISTRANT from PHOTODIARY "
                                                             "where TOUROKUID = %1")
                                                  .arg(first))
                  .toString(),
              QStringLiteral("YAMADA"));

    // Another user, on a second attachment: the warnings, and nothing changes.
    PhotoDiarySession sato(prompter, catalogue, QStringLiteral("sato"));
    // Two acknowledgements, one for each refusal warning below.
    prompter.answerOk().answerOk();
    sato.photos().first();
    // The edit is refused through the data source, and the dataset never leaves Browse.
    EXPECT_THROW(sato.dm->DsrPhotoLibrary.edit(), AbortOperation);
    EXPECT_EQ(sato.photos().state(), DataSet::State::Browse);
    EXPECT_THROW(sato.photos().deleteRecord(), AbortOperation);
    EXPECT_EQ(sato.photos().recordCount(), 2);
    // After the refused delete, both records remain and the cursor stays on the first.
    EXPECT_EQ(sato.photos().recNo(), 1);
    sato.dm->IBTranPhotoDiary.commit();
    EXPECT_EQ(CatalogueRows::count(catalogue), 2);
    expectPrompts({PhotoDiaryRules::editRefusal(), PhotoDiaryRules::deleteRefusal()});
}

// One row of the ownership table: the login used, the registrant stored on the record, and whether
// edit and delete both succeed.
struct OwnershipCase
{
    const char* name;
    const char* login;
    const char* registrant; // null: NULL in the catalogue
    bool allowed;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const OwnershipCase& c, std::ostream* os)
{
    *os << c.name;
}

class OwnershipRule : public RecordRulesTest, public testing::WithParamInterface<OwnershipCase>
{
};

TEST_P(OwnershipRule, DecidesEditAndDeleteAlike)
{
    const OwnershipCase& c = GetParam();
    const QString registrant = c.registrant ? QString::fromUtf8(c.registrant) : QString();
    // The record is inserted directly by SYSDBA, so its registrant can be any value, including
    // empty or NULL.
    const int id = CatalogueRows::insert(catalogue, kShot, registrant, QStringLiteral("元の題"));
    PhotoDiarySession user(prompter, catalogue, QString::fromLatin1(c.login));
    DataSet& photos = user.photos();
    Transaction& tr = user.dm->IBTranPhotoDiary;
    // A refused case shows two warnings, one for the edit and one for the delete, and each is
    // acknowledged.
    if (!c.allowed)
        prompter.answerOk().answerOk();

    bool edited = false;
    try {
        // A refusal throws AbortOperation before TITLE is set, so edited stays false and nothing
        // is posted.
        user.dm->DsrPhotoLibrary.edit(); // as a control does at the first keystroke
        user.field("TITLE")->setAsString(QStringLiteral("新しい題"));
        photos.post();
        tr.commitRetaining();
        edited = true;
    } catch (const AbortOperation&) {
    }
    // Whatever the outcome, the dataset is back in Browse before the delete is tried.
    EXPECT_EQ(photos.state(), DataSet::State::Browse);
    EXPECT_EQ(edited, c.allowed);
    EXPECT_EQ(CatalogueRows::title(catalogue, id).toString(),
              c.allowed ? QStringLiteral("新しい題") : QStringLiteral("元の題"));

    bool deleted = false;
    try {
        photos.deleteRecord();
        tr.commitRetaining();
        deleted = true;
    } catch (const AbortOperation&) {
    }
    EXPECT_EQ(deleted, c.allowed);
    // On success the only record is gone from the catalogue. On refusal it is still committed.
    EXPECT_EQ(CatalogueRows::count(catalogue), c.allowed ? 0 : 1);

    expectPrompts(
        c.allowed ? QStringList{}
                  : QStringList{PhotoDiaryRules::editRefusal(), PhotoDiaryRules::deleteRefusal()});
}

// SYSDBA, in any case of the login, may change any record. Anyone else may change only records
// whose registrant equals their upper-cased login exactly, so an empty or NULL registrant belongs
// to SYSDBA alone, and a lower-case stored registrant matches nobody.
INSTANTIATE_TEST_SUITE_P(
    Users, OwnershipRule,
    testing::Values(OwnershipCase{"TheRegistrant", "yamada", "YAMADA", true},
                    OwnershipCase{"AnotherUser", "sato", "YAMADA", false},
                    OwnershipCase{"TheAdministratorOnAnyonesRecord", "sysdba", "YAMADA", true},
                    OwnershipCase{"AnotherUserOnAnEmptyRegistrant", "sato", "", false},
                    OwnershipCase{"AnotherUserOnANullRegistrant", "sato", nullptr, false},
                    OwnershipCase{"TheAdministratorOnAnEmptyRegistrant", "SYSDBA", "", true},
                    OwnershipCase{"TheComparisonIsCaseSensitive", "yamada", "yamada", false}),
    [](const testing::TestParamInfo<OwnershipCase>& info) { return info.param.name; });

TEST_F(RecordRulesTest, TheCounterCountsTheWholeTableOnASelection)
{
    {
        auto db = catalogue.open();
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral(
            "insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE, OUBOSAKUHINKA) "
            "values (GEN_ID(GEN_PHOTODIARY_ID, 1), :S, :R, :T, :C)"));
        // Inserts 120 records one day apart. Only rows 10, 50 and 90 carry the title the selection
        // filters on, and only row 50 has a registrant and the contest flag set.
        for (int i = 0; i < 120; ++i) {
            const bool selected = i == 10 || i == 50 || i == 90;
            st.setParam(QStringLiteral("S"), kShot.addDays(i));
            st.setParam(QStringLiteral("R"), i == 50 ? QStringLiteral("SATO") : QString());
            st.setParam(QStringLiteral("T"), selected ? QStringLiteral("選択") : QString());
            st.setParam(QStringLiteral("C"), i == 50 ? 1 : QVariant());
            st.execute();
        }
        tr.commit();
    }
    PhotoDiarySession admin(prompter, catalogue, QStringLiteral("SYSDBA"));
    RecordingView view;
    admin.dm->rules().setView(&view);
    // A window that comes later is brought up to date at once.
    EXPECT_EQ(view.counter, QStringLiteral("%1 / 120").arg(admin.photos().recNo()));
    EXPECT_EQ(view.commandChanges, 1);

    // The select is edited by replacing its element that is exactly "from PHOTODIARY", so the
    // statement list must hold that line as an element of its own.
    QStringList select = admin.photos().statement(DataSet::Statement::Select);
    select.replace(select.indexOf(QStringLiteral("from PHOTODIARY")),
                   QStringLiteral("from PHOTODIARY where TITLE = '選択'"));
    admin.photos().setSelectSql(select);
    admin.photos().open();
    // The selection has three rows, but the total stays the whole table's 120, so the first
    // selected row reads 1 / 120.
    EXPECT_EQ(view.counter, QStringLiteral("1 / 120"));
    EXPECT_FALSE(view.contest);
    EXPECT_EQ(view.registrant, QStringLiteral("登録者："));

    admin.photos().next();
    EXPECT_EQ(view.counter, QStringLiteral("2 / 120"));
    EXPECT_TRUE(view.contest);
    EXPECT_EQ(view.registrant, QStringLiteral("登録者：SATO"));
    // The counter's record-number query is closed again between moves.
    EXPECT_FALSE(admin.dm->IBSQLGetRecNum.isOpen());

    admin.photos().next();
    EXPECT_EQ(view.counter, QStringLiteral("3 / 120"));
    EXPECT_FALSE(view.contest); // NULL reads as 0
    expectPrompts({});
}

TEST_F(RecordRulesTest, TheRecordCommandsFollowTheState)
{
    CatalogueRows::insert(catalogue, kShot, QStringLiteral("SYSDBA"), QStringLiteral("一枚"));
    PhotoDiarySession admin(prompter, catalogue, QStringLiteral("SYSDBA"));
    RecordingView view;
    admin.dm->rules().setView(&view);
    DataSet& photos = admin.photos();
    using Commands = std::array<bool, 5>; // append, delete, post, cancel, refresh
    // Post and cancel are enabled only while a change is pending. Append, delete and refresh stay
    // on whenever the dataset is open.
    const Commands browse{true, true, false, false, true};
    const Commands pending{true, true, true, true, true};

    // Each of the six state changes below adds one command change to the one from setView, giving
    // the seven counted at the end.
    photos.close();
    EXPECT_EQ(view.commands, (Commands{false, false, false, false, false}));
    photos.open();
    EXPECT_EQ(view.commands, browse);
    admin.dm->DsrPhotoLibrary.edit();
    EXPECT_EQ(view.commands, pending);
    photos.cancel();
    EXPECT_EQ(view.commands, browse);
    photos.append();
    EXPECT_EQ(view.commands, pending);
    photos.cancel();
    EXPECT_EQ(view.commands, browse);
    EXPECT_EQ(view.commandChanges, 7); // the first when the view was set
}

} // namespace
