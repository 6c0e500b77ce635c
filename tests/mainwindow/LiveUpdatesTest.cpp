// Two members on one catalogue on the private server: what the other one
// commits shows in this window by itself (card, list, counter, lists), a
// change under the record being edited is told and then met by the
// conflict box, a burst makes few refreshes, a lost connection catches up
// from the log, 変更履歴 shows and puts back old values, and ごみ箱 follows
// others' deletes and restores.
#include "catalogue/LiveChanges.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/TDBReturnEdit.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "history/ChangeHistoryWindow.h"
#include "mainwindow/PostConflict.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "recyclebin/TFormGomibako.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TempCatalogue.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"
#include "ui/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Upper bound for each qWaitFor poll; qWaitFor returns as soon as its condition holds.
constexpr int kWaitMs = 5000;

class LiveUpdatesTest : public testing::Test
{
protected:
    // One shared server, but each test creates its own catalogue file on it in SetUp.
    TestServer server = TestServer::get();
    QString name;
    ScriptedPrompter prompter;
    // Declared before store, because store's initialiser uses dir's path and members are built in
    // declaration order.
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    std::unique_ptr<TDTMPhotoDiary> dm;
    std::unique_ptr<TFormPhotoDiary> window;
    // A second attachment playing the other member; the window must notice its commits by itself.
    std::unique_ptr<Database> other;

    void SetUp() override
    {
        // A fresh UUID file name keeps each test's catalogue apart on the shared server.
        const QString path = server.root + QStringLiteral("/data/") +
                             QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
        name = server.connectionString(path);
        CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});
        other = std::make_unique<Database>();
        other->setDatabaseName(name);
        other->setParams({QStringLiteral("lc_ctype=UNICODE_FSS"),
                          QStringLiteral("user_name=SYSDBA"),
                          QStringLiteral("password=") + server.sysdbaPassword});
        other->open();
        // Seed rows with fixed ids 1 and 2 are committed by the other member before the program
        // opens, so the tests can address them by TOUROKUID.
        sql({insertPhoto(1, QStringLiteral("2024-05-01 09:00"), QStringLiteral("first")),
             insertPhoto(2, QStringLiteral("2024-05-02 09:00"), QStringLiteral("second"))});
        // The settings file names this catalogue, so DataModuleCreate opens it.
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), name);
        session->close();
        // Queued before DataModuleCreate, because opening the catalogue asks for a login.
        prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword);
        dm = std::make_unique<TDTMPhotoDiary>(store, prompter, dir.path());
        dm->DataModuleCreate();
        ASSERT_TRUE(dm->IBDataSetPhotoDiary.isActive());
        window = std::make_unique<TFormPhotoDiary>(*dm);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Every live test below needs the program to be listening already when the other member
        // commits.
        ASSERT_TRUE(dm->liveChanges.isListening());
    }
    void TearDown() override
    {
        // The window goes before the data module it shows, and the other attachment last, all
        // before the prompter is checked.
        window.reset();
        dm.reset();
        other.reset();
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    // Values are pasted into the text, with quotes only around shot and title; the two-argument
    // arg fills %2 and %3 in one pass.
    static QString insertPhoto(int id, const QString& shot, const QString& title, int favourite = 0)
    {
        return QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE, "
                              "OKINIIRI) values (%1, '%2', 'SYSDBA', '%3', %4)")
            .arg(id)
            .arg(shot, title)
            .arg(favourite);
    }
    // The other member's statements, committed together.
    void sql(const QStringList& statements) { runInOwnTransaction(*other, statements); }
    QString title() const { return window->DBEdit4->text(); }
    QString counter() const { return window->LabelRecNo->text(); }
    int gridRows() const { return window->cxGridDBTPhoto->recordCount(); }
    // A row's title as the list reads it.
    QString rowTitle(int row) const
    {
        DataSet& photos = dm->IBDataSetPhotoDiary;
        photos.fetchRows(row, row);
        return photos.fieldByName(QStringLiteral("TITLE"))->textAt(row);
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
};

TEST_F(LiveUpdatesTest, AnotherMembersInsertChangeAndDeleteShowWithoutRefresh)
{
    // Seed id 2 has the later date, so the window opens on it.
    ASSERT_EQ(title(), QStringLiteral("second")); // opened on the latest
    ASSERT_EQ(counter(), QStringLiteral("2 / 2"));

    sql({QStringLiteral("update PHOTODIARY set TITLE = 'changed' where TOUROKUID = 2")});
    // No refresh is clicked: only the live handling can bring the new title in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return title() == QStringLiteral("changed"); }, kWaitMs));

    // An older photo comes before the one shown, which stays current.
    sql({insertPhoto(3, QStringLiteral("2024-04-01 09:00"), QStringLiteral("older"))});
    // Dated April, id 3 sorts first, so the count grows while the shown record moves to position 3
    // unchanged.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter() == QStringLiteral("3 / 3"); }, kWaitMs))
        << counter().toStdString();
    EXPECT_EQ(title(), QStringLiteral("changed"));
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(rowTitle(0), QStringLiteral("older"));

    // The record shown is deleted: its neighbour is shown, with a note.
    sql({QStringLiteral("delete from PHOTODIARY where TOUROKUID = 2")});
    // Only id 1 is left, so the counter reads 2 / 2 and 'first' is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter() == QStringLiteral("2 / 2"); }, kWaitMs))
        << counter().toStdString();
    EXPECT_EQ(title(), QStringLiteral("first"));
    EXPECT_EQ(gridRows(), 2);
    EXPECT_TRUE(window->LabelLiveNotice->isVisible());
    EXPECT_EQ(window->LabelLiveNotice->text(), TFormPhotoDiary::currentGoneNotice());
}

TEST_F(LiveUpdatesTest, TheOpenBinFollowsOthersDeletesAndRestoresAndKeepsTheChosenEntry)
{
    // Opens the recycle bin as a child window; it starts empty because nothing has been deleted
    // yet.
    click(window->BitBtnGomibako);
    auto* bin = window->findChild<TFormGomibako*>();
    ASSERT_TRUE(bin && bin->isVisible());
    ASSERT_EQ(bin->TreeBin->topLevelItemCount(), 0);
    auto binTitles = [&] {
        QStringList titles;
        for (int i = 0; i < bin->TreeBin->topLevelItemCount(); ++i)
            titles << bin->TreeBin->topLevelItem(i)->text(TFormGomibako::ColumnTitle);
        return titles;
    };
    auto chosenTitle = [&] {
        const QTreeWidgetItem* item = bin->TreeBin->currentItem();
        return item ? item->text(TFormGomibako::ColumnTitle) : QString();
    };

    // A single entry becomes the current item, so 'first' is the chosen one.
    sql({QStringLiteral("delete from PHOTODIARY where TOUROKUID = 1")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return binTitles().size() == 1; }, kWaitMs));
    EXPECT_EQ(chosenTitle(), QStringLiteral("first"));

    // The latest deleted comes first; the entry chosen stays chosen.
    sql({QStringLiteral("delete from PHOTODIARY where TOUROKUID = 2")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return binTitles().size() == 2; }, kWaitMs));
    EXPECT_EQ(binTitles(), (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    EXPECT_EQ(chosenTitle(), QStringLiteral("first"));

    // Put back by the other member: it leaves this bin and returns to the card.
    const int firstBinId = bin->entries().at(1).binId;
    sql({QStringLiteral("execute procedure PHOTODIARY_BIN_RESTORE %1").arg(firstBinId)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return binTitles().size() == 1; }, kWaitMs));
    EXPECT_EQ(binTitles(), QStringList{QStringLiteral("second")});
    // The restored record comes back into the card's data set, so the counter reads 1 / 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter() == QStringLiteral("1 / 1"); }, kWaitMs))
        << counter().toStdString();

    // Put back here: what was done stays told when the log brings it back.
    const int looks = dm->liveChanges.looks();
    click(bin->BtnRestore);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dm->liveChanges.looks() > looks; }, kWaitMs));
    EXPECT_TRUE(binTitles().isEmpty());
    EXPECT_EQ(bin->LabelNote->text(), TFormGomibako::restoredNote(2, 2));
}

TEST_F(LiveUpdatesTest, WhileASelectionIsActiveOnlyMatchingRecordsComeIn)
{
    // Marks id 1 as a favourite before selecting, so the favourites selection holds exactly that
    // record.
    sql({QStringLiteral("update PHOTODIARY set OKINIIRI = 1 where TOUROKUID = 1")});
    click(window->RadioSitei);
    window->cxCheckBoxOkiniiri->setChecked(true);
    click(window->cxButtonSelectData);
    ASSERT_EQ(gridRows(), 1);
    ASSERT_EQ(title(), QStringLiteral("first"));

    // Both rows come in one commit, and only the one with OKINIIRI = 1 matches the selection.
    sql({insertPhoto(7, QStringLiteral("2024-06-01 09:00"), QStringLiteral("favourite"), 1),
         insertPhoto(8, QStringLiteral("2024-06-02 09:00"), QStringLiteral("plain"), 0)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return gridRows() == 2; }, kWaitMs));
    // A further pause, so that a late arrival of the plain row would show up as a third row.
    QTest::qWait(300);
    EXPECT_EQ(gridRows(), 2);
    // Dated June, 'favourite' sorts after 'first', so it is row 1, and the current record stays
    // 'first'.
    EXPECT_EQ(rowTitle(1), QStringLiteral("favourite"));
    EXPECT_EQ(title(), QStringLiteral("first"));
    // A record that stops matching leaves the selection; the one shown goes
    // too, and its neighbour is shown.
    sql({QStringLiteral("update PHOTODIARY set OKINIIRI = 0 where TOUROKUID = 1")});
    // Once id 1 leaves the selection, 'favourite' is the only record and becomes the one shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return title() == QStringLiteral("favourite"); }, kWaitMs));
    EXPECT_EQ(gridRows(), 1);
}

TEST_F(LiveUpdatesTest, TheListsFollowOthersChanges)
{
    // Theme and keyword are committed together, and the keyword names its theme.
    sql({QStringLiteral("insert into THEME (DISPORDER, THEME) values (0, '山岳')"),
         QStringLiteral(
             "insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (0, '山岳', '雪渓')")});
    // Each combo box must list its new entry without any refresh.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->LookupComboEditTheme->findText(QStringLiteral("山岳")) >= 0; },
        kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window->LookupComboEditKeyword->findText(QStringLiteral("雪渓")) >= 0; },
        kWaitMs));
}

TEST_F(LiveUpdatesTest, AChangeUnderTheRecordBeingEditedIsToldAndThePostMeetsTheConflictBox)
{
    // Typing puts the record into edit before the other member changes it underneath.
    retypeText(window->DBEdit4, QStringLiteral("mine"));
    sql({QStringLiteral("update PHOTODIARY set TITLE = 'theirs' where TOUROKUID = 2")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->LabelLiveNotice->isVisible(); }, kWaitMs));
    EXPECT_EQ(window->LabelLiveNotice->text(), TFormPhotoDiary::pendingChangedNotice());
    // The notice appears, but the typed value and the edit state are kept.
    EXPECT_EQ(title(), QStringLiteral("mine"));
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Edit);

    // Queued before posting: the conflict box must come up, and it is answered with overwrite.
    prompter.answerChoice(PostConflict::overwrite());
    click(window->SpBtnPost);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    // The last prompt raised was the conflict box, and the post clears the notice.
    EXPECT_EQ(prompter.calls().back().title, PostConflict::title());
    EXPECT_FALSE(window->LabelLiveNotice->isVisible());
    // Read back through the other attachment to see what the server now holds.
    Transaction tr(*other);
    SqlStatement st(*other, tr);
    st.setSql(QStringLiteral("select TITLE from PHOTODIARY where TOUROKUID = 2"));
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.field(0).toString(), QStringLiteral("mine"));
    st.close();
    tr.commit();
}

TEST_F(LiveUpdatesTest, ABurstOfAThousandChangesMakesFewRefreshes)
{
    QStringList burst;
    // Ids 100..1099 are dated 2023, before both seeds, so the record shown stays the last one.
    for (int i = 0; i < 1000; ++i)
        burst << insertPhoto(100 + i, QStringLiteral("2023-01-01 00:00:00"),
                             QStringLiteral("burst %1").arg(i));
    const int before = dm->liveChanges.looks();
    // A thousand inserts in one commit, then fifty separate commits each updating id 1.
    sql(burst);
    for (int i = 0; i < 50; ++i)
        sql({QStringLiteral("update PHOTODIARY set TITLE = 'again %1' where TOUROKUID = 1")
                 .arg(i)});
    // 2 seeds plus 1000 inserts make 1002; the wait is doubled for the larger read.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return counter() == QStringLiteral("1002 / 1002"); }, kWaitMs * 2))
        << counter().toStdString();
    // Lets any trailing refresh happen before the reads are counted.
    QTest::qWait(500);
    // looks() counts reads of the change log, and 1050 changes over 51 commits must fold into at
    // most five of them.
    EXPECT_LE(dm->liveChanges.looks() - before, 5);
    EXPECT_EQ(title(), QStringLiteral("second"));
    EXPECT_EQ(gridRows(), 1002);
}

TEST_F(LiveUpdatesTest, ChangesMissedWhileTheConnectionWasLostAreCaughtUpFromTheLog)
{
    // Deleting a row of Firebird's MON$ATTACHMENTS ends that attachment; every user attachment but
    // this statement's own goes, and the program's is among them.
    sql({QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                        "CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0")});
    // Missed meanwhile: the program's attachment and its event port are gone.
    sql({QStringLiteral("update PHOTODIARY set TITLE = 'while away' where TOUROKUID = 2"),
         insertPhoto(5, QStringLiteral("2024-04-01 09:00"), QStringLiteral("added away"))});
    // Both changes above were committed while the program was cut off; half a second with the card
    // unchanged shows that neither arrived by itself.
    QTest::qWait(500);
    EXPECT_EQ(title(), QStringLiteral("second"));

    // Reconnecting asks for the login again, so the answer is queued first.
    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword);
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dm->liveChanges.isListening(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return title() == QStringLiteral("while away"); }, kWaitMs));
    // The record added while away counts too; dated April, it sorts first and leaves the shown
    // record third.
    EXPECT_EQ(counter(), QStringLiteral("3 / 3"));

    // And it listens again.
    sql({QStringLiteral("update PHOTODIARY set TITLE = 'live again' where TOUROKUID = 2")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return title() == QStringLiteral("live again"); }, kWaitMs));
}

TEST_F(LiveUpdatesTest, TheHistoryShowsAPlainSqlChangeAndPutsTheOldValueBack)
{
    // One statement changes two fields, made outside the program.
    sql({QStringLiteral("update PHOTODIARY set TITLE = 'by sql', OKINIIRI = 1 "
                        "where TOUROKUID = 2")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return title() == QStringLiteral("by sql"); }, kWaitMs));
    click(window->BitBtnHistory);
    ChangeHistoryWindow* history = window->historyWindow();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(history));
    QTreeWidget* tree = history->Tree;
    // Newest first: the two fields of the change, then the insert.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    auto row = [tree](int r) {
        const QTreeWidgetItem* item = tree->topLevelItem(r);
        return QStringList{item->text(ChangeHistoryWindow::ColumnWho),
                           item->text(ChangeHistoryWindow::ColumnField),
                           item->text(ChangeHistoryWindow::ColumnOld),
                           item->text(ChangeHistoryWindow::ColumnNew)};
    };
    // Each row lists who, the field caption, the old value and the new value; お気に入り is OKINIIRI
    // going from 0 to 1.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("SYSDBA"), QStringLiteral("お気に入り"),
                                   QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(row(1), (QStringList{QStringLiteral("SYSDBA"), QStringLiteral("タイトル"),
                                   QStringLiteral("second"), QStringLiteral("by sql")}));
    // The oldest row is the seed insert, shown by its kind text.
    EXPECT_EQ(row(2)[1], ChangeHistoryWindow::kindText(u'I'));

    // The title's old value, put back as typing it would, then posted.
    const QRect rect = tree->visualItemRect(tree->topLevelItem(1));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(history->BtnRestore->isEnabled());
    click(history->BtnRestore);
    // Restoring only edits the record; nothing is stored until the post.
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Edit);
    EXPECT_EQ(title(), QStringLiteral("second"));
    click(window->SpBtnPost);
    // The post adds a fourth history row, newest first, with the two values swapped.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->topLevelItemCount() == 4; }, kWaitMs));
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("SYSDBA"), QStringLiteral("タイトル"),
                                   QStringLiteral("by sql"), QStringLiteral("second")}));
}

// On the embedded engine nothing listens, and the history is there all the same.
TEST(LiveUpdatesEmbedded, NothingListensAndTheHistoryWorks)
{
    // A local catalogue file, opened without the test server.
    TempCatalogue catalogue;
    {
        auto db = catalogue.open();
        // Insert and update run in one transaction; the braces close this connection before the
        // program opens the file.
        runInOwnTransaction(*db, {QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, "
                                                 "REGISTRANT, TITLE) values (1, '2024-05-01 "
                                                 "09:00', 'SYSDBA', 'a')"),
                                  QStringLiteral("update PHOTODIARY set TITLE = 'b'")});
    }
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    auto session = store.open();
    session->writeString(SettingsKeys::databaseName(), catalogue.path());
    session->close();
    ScriptedPrompter prompter;
    prompter.answerLogin(QStringLiteral("SYSDBA"), QStringLiteral("any"));
    TDTMPhotoDiary dm(store, prompter, dir.path());
    dm.DataModuleCreate();
    TFormPhotoDiary window(dm);
    window.show();
    // Nothing listens on this engine, yet the history below still reads the log.
    EXPECT_FALSE(dm.liveChanges.isListening());
    QTest::mouseClick(window.BitBtnHistory, Qt::LeftButton);
    ASSERT_NE(window.historyWindow(), nullptr);
    // The insert and the update are listed newest first, so row 0 holds the new title 'b'.
    ASSERT_EQ(window.historyWindow()->Tree->topLevelItemCount(), 2);
    EXPECT_EQ(window.historyWindow()->Tree->topLevelItem(0)->text(ChangeHistoryWindow::ColumnNew),
              QStringLiteral("b"));
    EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
}

} // namespace
