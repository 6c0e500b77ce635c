/*
 * Tests how the main window's record commands drive the photo dataset, its transaction and the
 * user's prompts against a temporary catalogue. Each test seeds rows through CatalogueRows, opens
 * one or more sessions under a login and calls append, post, cancel, remove, refresh, closeQuery
 * or close. Results are checked in three places: the dataset's state and fields, the rows stored
 * in the catalogue, and what reached the view and the ScriptedPrompter. Answers are scripted
 * before the call that raises them, and the prompt texts are checked in order at the end.
 */
#include "mainwindow/RecordCommands.h"
#include "catalogue/PhotoDiaryRules.h"
#include "data/RowCheck.h"
#include "mainwindow/RecordCommandsView.h"
#include "tests/catalogue/PhotoDiarySession.h"

#include <gtest/gtest.h>

namespace {

// Three shooting dates in ascending order, so seeded records sort as Day1, Day2, Day3; the refresh
// tests count record numbers from this order.
const QDateTime kDay1(QDate(2024, 3, 9), QTime(10, 5));
const QDateTime kDay2(QDate(2024, 4, 14), QTime(6, 30, 45));
const QDateTime kDay3(QDate(2024, 6, 15), QTime(11, 10, 33));
// The text that a post without a shooting date must show; it is compared with the prompter's
// recorded texts.
const QString kMissingShootingDate = QStringLiteral("撮影日が入力されていません。");

// The main window as the rules and the commands see it.
class WindowView : public RecordingView, public RecordCommandsView
{
public:
    // Starts at 120, so a refresh that collapses the panel and restores it shows up as {0, 120}.
    int contestPanelHeight() const override { return height; }
    // Every call is appended to heights, so a test sees the whole sequence of resizes, and an
    // empty list proves that nothing resized.
    void setContestPanelHeight(int h) override
    {
        height = h;
        heights << h;
    }
    int height = 120;
    QList<int> heights;
};

// One prompter and one catalogue are shared by every User and session in a test, so two logins see
// each other's commits and all their prompts land in one call list.
class RecordCommandsTest : public testing::Test
{
protected:
    ScriptedPrompter prompter;
    TempCatalogue catalogue;

    // A user's data module with the window's view and the commands.
    struct User
    {
        // Members are built in declaration order: the session first, because the commands take its
        // data module, then the view that is passed to them. The rules get the same view, so rule
        // messages and command flags land in one place.
        User(ScriptedPrompter& prompter, const TempCatalogue& catalogue, const QString& login)
            : session(prompter, catalogue, login), commands(*session.dm, &view)
        {
            session.dm->rules().setView(&view);
        }
        PhotoDiarySession session;
        WindowView view;
        RecordCommands commands;
        DataSet& photos() { return session.photos(); }
        Field* field(const char* name) { return session.field(name); }
        // Reads the key of the current record, which tells a test where the cursor stands after a
        // command.
        int id() { return field("TOUROKUID")->asInteger(); }
        // Puts the data source into edit and leaves the change unposted, so the test decides what
        // posts it: moving, a command or closing.
        void setTitle(const QString& title)
        {
            session.dm->DsrPhotoLibrary.edit();
            field("TITLE")->setAsString(title);
        }
    };

    // Compares every prompt text recorded so far with the list; an empty list asserts that no
    // prompt was shown.
    void expectPrompts(const QStringList& texts) { expectPromptTexts(prompter, texts); }
};

TEST_F(RecordCommandsTest, PostAndCancelCommitRetainingAndKeepTheDatasetOpen)
{
    const int r1 =
        CatalogueRows::insert(catalogue, kDay1, QStringLiteral("YAMADA"), QStringLiteral("元"));
    User yamada(prompter, catalogue, QStringLiteral("yamada"));

    yamada.commands.append();
    EXPECT_EQ(yamada.photos().state(), DataSet::State::Insert);
    yamada.field("SATUEIBI")->setAsDateTime(kDay2);
    yamada.field("TITLE")->setAsString(QStringLiteral("新"));
    yamada.commands.post();
    EXPECT_EQ(yamada.photos().state(), DataSet::State::Browse);
    // A separate query sees the new title, so the post was committed, while the transaction stays
    // open as the next line checks.
    EXPECT_EQ(CatalogueRows::title(catalogue, yamada.id()).toString(), QStringLiteral("新"));
    EXPECT_TRUE(yamada.session.dm->IBTranPhotoDiary.inTransaction());
    // After a clean post the third and fourth flags are false; with an invalid insert pending all
    // five are true.
    EXPECT_EQ(yamada.view.commands, (std::array<bool, 5>{true, true, false, false, true}));

    yamada.photos().first();
    yamada.setTitle(QStringLiteral("取り消す"));
    yamada.commands.cancel();
    EXPECT_EQ(yamada.photos().state(), DataSet::State::Browse);
    // Cancel restores the value read from the catalogue, and the stored row never saw the typed
    // title.
    EXPECT_EQ(yamada.field("TITLE")->asString(), QStringLiteral("元"));
    EXPECT_EQ(CatalogueRows::title(catalogue, r1).toString(), QStringLiteral("元"));

    yamada.commands.append();
    yamada.commands.cancel(); // a record being inserted is dropped
    // Two rows remain, the seeded one and the one posted above; the dropped insert left no trace
    // in memory or in storage.
    EXPECT_EQ(yamada.photos().recordCount(), 2);
    EXPECT_EQ(CatalogueRows::count(catalogue), 2);
    EXPECT_TRUE(yamada.photos().isActive());
    expectPrompts({});
}

// A day of posts through commits retaining must not hold the server's oldest
// snapshot back forever: garbage collection needs it to move.
TEST_F(RecordCommandsTest, ADayOfPostsLetsTheOldestSnapshotMoveOn)
{
    User yamada(prompter, catalogue, QStringLiteral("yamada"));
    // The gap between the next transaction number and the oldest snapshot grows with every post if
    // the snapshot is held. The bound allows for the transactions of the checks themselves.
    auto oldestSnapshotGap = [this] {
        const QVariant next = CatalogueRows::value(
            catalogue, QStringLiteral("select MON$NEXT_TRANSACTION from MON$DATABASE"));
        const QVariant oldest = CatalogueRows::value(
            catalogue, QStringLiteral("select MON$OLDEST_SNAPSHOT from MON$DATABASE"));
        return next.toLongLong() - oldest.toLongLong();
    };
    int lastId = 0;
    // If kFullCommitEvery were 10, this would make 30 posts, and the gap would have to stay below
    // 20.
    for (int i = 0; i < 3 * TransactionRenewal::kFullCommitEvery; ++i) {
        yamada.commands.append();
        // Adding i seconds gives each record its own shooting date.
        yamada.field("SATUEIBI")->setAsDateTime(kDay1.addSecs(i));
        yamada.field("TITLE")->setAsString(QString::number(i));
        // The key is read before the post, so the check after the loop shows that posting does not
        // move the cursor.
        lastId = yamada.id();
        yamada.commands.post();
        ASSERT_EQ(yamada.photos().state(), DataSet::State::Browse);
    }
    // Each check above is a transaction of its own; allow for them.
    EXPECT_LT(oldestSnapshotGap(), 2 * TransactionRenewal::kFullCommitEvery);
    // The user stays on the record just posted, the dataset open.
    EXPECT_EQ(yamada.id(), lastId);
    EXPECT_EQ(yamada.photos().recordCount(), 3 * TransactionRenewal::kFullCommitEvery);
    expectPrompts({});
}

TEST_F(RecordCommandsTest, AnEmptyShootingDateIsToldKeepsTheRecordAndUndoesNoEarlierChange)
{
    const int r1 =
        CatalogueRows::insert(catalogue, kDay1, QStringLiteral("YAMADA"), QStringLiteral("元1"));
    CatalogueRows::insert(catalogue, kDay2, QStringLiteral("YAMADA"), QStringLiteral("元2"));
    User yamada(prompter, catalogue, QStringLiteral("yamada"));
    yamada.photos().first();
    yamada.setTitle(QStringLiteral("先の変更"));
    // The assert below proves that moving off the record both posted and committed it, before the
    // failing insert begins.
    yamada.photos().next(); // posts the change and commits it
    ASSERT_EQ(CatalogueRows::title(catalogue, r1).toString(), QStringLiteral("先の変更"));

    yamada.commands.append();
    yamada.field("TITLE")->setAsString(QStringLiteral("日付なし"));
    // Three answers: one for the missing-date message on post, one for the same message on
    // refresh, and one for the close refusal.
    prompter.answerOk().answerOk().answerOk();
    yamada.commands.post();
    EXPECT_EQ(yamada.photos().state(), DataSet::State::Insert);
    yamada.commands.refresh(); // would otherwise roll the record back with everything else
    EXPECT_EQ(yamada.photos().state(), DataSet::State::Insert);
    // Refresh stopped at the invalid insert before touching the panel, so no height was recorded.
    EXPECT_TRUE(yamada.view.heights.isEmpty());
    EXPECT_EQ(yamada.field("TITLE")->asString(), QStringLiteral("日付なし"));
    EXPECT_EQ(yamada.view.commands, (std::array<bool, 5>{true, true, true, true, true}));
    // Closing is refused while the invalid insert is pending; after cancel it is allowed.
    EXPECT_FALSE(yamada.commands.closeQuery());

    yamada.commands.cancel();
    EXPECT_EQ(yamada.photos().recordCount(), 2);
    // The earlier change stays stored.
    EXPECT_EQ(CatalogueRows::title(catalogue, r1).toString(), QStringLiteral("先の変更"));
    EXPECT_TRUE(yamada.commands.closeQuery());
    expectPrompts({kMissingShootingDate, kMissingShootingDate, RecordCommands::closeRefusal()});
}

TEST_F(RecordCommandsTest, DeleteAsksAndOnlyYesDeletesAndARefusalUndoesNothing)
{
    const int own =
        CatalogueRows::insert(catalogue, kDay1, QStringLiteral("YAMADA"), QStringLiteral("自分の"));
    const int other =
        CatalogueRows::insert(catalogue, kDay2, QStringLiteral("SATO"), QStringLiteral("他人の"));
    User yamada(prompter, catalogue, QStringLiteral("yamada"));
    yamada.photos().first();
    yamada.setTitle(QStringLiteral("変更済み"));
    yamada.photos().post(); // committed at once, whoever posts

    // No to the delete question must leave both the record and the change committed above.
    prompter.answerNo();
    yamada.commands.remove();
    EXPECT_EQ(yamada.photos().recordCount(), 2);
    EXPECT_EQ(CatalogueRows::title(catalogue, own).toString(), QStringLiteral("変更済み"));
    EXPECT_EQ(yamada.field("TITLE")->asString(), QStringLiteral("変更済み"));
    ASSERT_FALSE(prompter.calls().empty());
    // The delete question is an Information prompt with Yes and No buttons.
    EXPECT_EQ(prompter.calls().back().kind, PromptKind::Information);
    EXPECT_EQ(prompter.calls().back().buttons, MessageButtons::YesNo);

    yamada.photos().next();
    // Yes to the question, then OK to the rule's refusal, because the record belongs to SATO.
    prompter.answerYes().answerOk();
    yamada.commands.remove(); // another user's record: the rule's warning only
    EXPECT_EQ(yamada.photos().recordCount(), 2);
    EXPECT_TRUE(CatalogueRows::title(catalogue, other).isValid());
    EXPECT_EQ(CatalogueRows::title(catalogue, own).toString(), QStringLiteral("変更済み"));

    yamada.photos().first();
    prompter.answerYes();
    yamada.commands.remove();
    EXPECT_EQ(yamada.photos().recordCount(), 1);
    // Yes on the user's own record removes the row from the catalogue too.
    EXPECT_FALSE(CatalogueRows::title(catalogue, own).isValid());
    expectPrompts({RecordCommands::deleteQuestion(), RecordCommands::deleteQuestion(),
                   PhotoDiaryRules::deleteRefusal(), RecordCommands::deleteQuestion()});
}

TEST_F(RecordCommandsTest, AConflictIsToldAndKeepsTheTypedRecordAndTheEarlierWork)
{
    const int r1 =
        CatalogueRows::insert(catalogue, kDay1, QStringLiteral("YAMADA"), QStringLiteral("元1"));
    const int r2 =
        CatalogueRows::insert(catalogue, kDay2, QStringLiteral("YAMADA"), QStringLiteral("元2"));
    User yamada(prompter, catalogue, QStringLiteral("yamada"));
    yamada.photos().first();
    yamada.setTitle(QStringLiteral("先の変更"));
    yamada.photos().next();
    ASSERT_EQ(yamada.id(), r2);
    // Another attachment changes the record after it was read here.
    CatalogueRows::execute(
        catalogue,
        QStringLiteral("update PHOTODIARY set TITLE = '他人の変更' where TOUROKUID = %1").arg(r2));

    yamada.setTitle(QStringLiteral("私の変更"));
    // The conflict is raised as a Choice prompt; Cancel must leave the typed record in Edit.
    prompter.answerCancel(); // the conflict box closed without a choice
    yamada.commands.post();

    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::Choice);
    EXPECT_EQ(yamada.photos().state(), DataSet::State::Edit);
    EXPECT_EQ(yamada.id(), r2);
    EXPECT_EQ(yamada.field("TITLE")->asString(), QStringLiteral("私の変更"));
    // The other attachment's change stays stored, because the post did not go through.
    EXPECT_EQ(CatalogueRows::title(catalogue, r2).toString(), QStringLiteral("他人の変更"));

    // Dropping the typed change commits the change posted earlier by moving.
    yamada.commands.cancel();
    // The field returns to the value read before the other update, not to the other user's change.
    EXPECT_EQ(yamada.field("TITLE")->asString(), QStringLiteral("元2"));
    EXPECT_EQ(CatalogueRows::title(catalogue, r1).toString(), QStringLiteral("先の変更"));
    // Every scripted answer was used, so the conflict was asked only once.
    EXPECT_TRUE(prompter.finished());
}

TEST_F(RecordCommandsTest, RefreshCommitsAndShowsOtherUsersRecordsOnTheRememberedDate)
{
    CatalogueRows::insert(catalogue, kDay1, QStringLiteral("YAMADA"), QStringLiteral("1"));
    const int middle =
        CatalogueRows::insert(catalogue, kDay2, QStringLiteral("YAMADA"), QStringLiteral("2"));
    CatalogueRows::insert(catalogue, kDay3, QStringLiteral("YAMADA"), QStringLiteral("3"));
    User yamada(prompter, catalogue, QStringLiteral("yamada"));
    TDTMPhotoDiary& dm = *yamada.session.dm;
    // A filter is set before refresh to check that it survives the reopen.
    dm.IBTableKeyword.setFilter(QStringLiteral("THEME"), QStringLiteral("花"));
    dm.IBTableKeyword.setFiltered(true);
    // The record found here gives the date that refresh returns to.
    ASSERT_TRUE(yamada.photos().locate(QStringLiteral("SATUEIBI"), kDay2));
    yamada.setTitle(QStringLiteral("保留中"));

    PhotoDiarySession sato(prompter, catalogue, QStringLiteral("sato"));
    sato.photos().append();
    // A day before kDay1, so sato's record sorts first and moves middle from record 2 to record 3.
    sato.field("SATUEIBI")->setAsDateTime(kDay1.addDays(-1));
    sato.photos().post();
    // Only after this commit can yamada's refresh see sato's record.
    sato.dm->IBTranPhotoDiary.commitRetaining();

    yamada.commands.refresh();

    EXPECT_EQ(CatalogueRows::title(catalogue, middle).toString(), QStringLiteral("保留中"));
    EXPECT_EQ(yamada.photos().recordCount(), 4);
    EXPECT_EQ(yamada.id(), middle);
    // The order is sato's, kDay1, middle, kDay3, so middle is record 3 of 4.
    EXPECT_EQ(yamada.photos().recNo(), 3);
    EXPECT_EQ(yamada.view.counter, QStringLiteral("3 / 4"));
    // The panel is collapsed while the data reopens and is set back to the 120 it had before.
    EXPECT_EQ(yamada.view.heights, (QList<int>{0, 120}));
    for (DataSet* list :
         {static_cast<DataSet*>(&dm.IBTableSatueisha), static_cast<DataSet*>(&dm.IBTableTheme),
          static_cast<DataSet*>(&dm.IBTableKeyword),
          static_cast<DataSet*>(&dm.IBTableKeyword4SetteiSentaku)})
        EXPECT_TRUE(list->isActive());
    EXPECT_TRUE(dm.IBTableKeyword.filtered());
    EXPECT_EQ(dm.IBTableKeyword.filterText(), QStringLiteral("花"));
    // The second keyword list stays unfiltered, so each filter is restored on its own dataset.
    EXPECT_FALSE(dm.IBTableKeyword4SetteiSentaku.filtered());
    expectPrompts({});
}

TEST_F(RecordCommandsTest, RefreshKeepsTheSelectionAndLandsOnTheFirstOfEqualDates)
{
    CatalogueRows::insert(catalogue, kDay1, QString(), QStringLiteral("選択"));
    CatalogueRows::insert(catalogue, kDay2, QString(), QStringLiteral("選択"));
    CatalogueRows::insert(catalogue, kDay2, QString(), QStringLiteral("選択"));
    CatalogueRows::insert(catalogue, kDay3, QString(), QStringLiteral("外"));
    User admin(prompter, catalogue, QStringLiteral("SYSDBA"));
    // The statement's from line is swapped for one with a where clause, which leaves kDay1, kDay2
    // and kDay2.
    QStringList select = admin.photos().statement(DataSet::Statement::Select);
    select.replace(select.indexOf(QStringLiteral("from PHOTODIARY")),
                   QStringLiteral("from PHOTODIARY where TITLE = '選択'"));
    admin.photos().setSelectSql(select);
    admin.photos().open();
    // Last is the second kDay2 record, record 3.
    admin.photos().last();
    ASSERT_EQ(admin.photos().recNo(), 3);

    admin.commands.refresh();

    EXPECT_EQ(admin.photos().recordCount(), 3);
    // Refresh finds the remembered date again and lands on the first record with it, record 2
    // rather than 3.
    EXPECT_EQ(admin.photos().recNo(), 2);
    EXPECT_EQ(admin.field("SATUEIBI")->asDateTime(), kDay2);
    expectPrompts({});
}

TEST_F(RecordCommandsTest, ClosingPostsThePendingChangesAndCommitsThem)
{
    // SYSDBA: the server refuses a change of the theme list to anyone else.
    const int r1 =
        CatalogueRows::insert(catalogue, kDay1, QStringLiteral("SYSDBA"), QStringLiteral("元"));
    {
        User yamada(prompter, catalogue, QStringLiteral("SYSDBA"));
        yamada.setTitle(QStringLiteral("閉じる前"));
        TDTMPhotoDiary& dm = *yamada.session.dm;
        // A theme row is left unposted, so close must post it too.
        dm.IBTableTheme.append();
        dm.IBTableTheme.fieldByName(QStringLiteral("THEME"))->setAsString(QStringLiteral("海"));
        dm.IBTableTheme.fieldByName(QStringLiteral("DISPORDER"))->setAsInteger(0);

        ASSERT_TRUE(yamada.commands.closeQuery());
        // Close posts the photo change and the theme row, then commits both.
        EXPECT_TRUE(yamada.commands.close());
        // The commit has ended the transaction and closed its datasets.
        EXPECT_EQ(yamada.photos().state(), DataSet::State::Inactive);
        EXPECT_EQ(dm.IBTableTheme.state(), DataSet::State::Inactive);
        EXPECT_EQ(CatalogueRows::title(catalogue, r1).toString(), QStringLiteral("閉じる前"));
    }
    // After the session is gone the title remains, so the close committed it rather than leaving
    // it to be rolled back.
    EXPECT_EQ(CatalogueRows::title(catalogue, r1).toString(), QStringLiteral("閉じる前"));
    EXPECT_EQ(CatalogueRows::value(catalogue, QStringLiteral("select THEME from THEME")).toString(),
              QStringLiteral("海"));
    expectPrompts({});
}

} // namespace
