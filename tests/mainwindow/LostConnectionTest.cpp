// Luxnote on a private server whose attachment is killed under it: the
// commands tell that the connection was lost and keep what the user typed,
// 再読込 attaches again with the login dialog and gives the typed record
// back, and the window can always be closed.
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/NaviButton.h"
#include "controls/TCaptionDBNavi.h"
#include "controls/TDBDateEdit.h"
#include "controls/TDBReturnEdit.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "mainwindow/RecordCommands.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueCreator.h"
#include "settings/TFormSettei.h"
#include "tests/support/TestServer.h"
#include "tests/support/UserInput.h"
#include "ui/ScriptedPrompter.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class LostConnectionTest : public testing::Test
{
protected:
    TestServer server = TestServer::get();
    QString name;
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    std::unique_ptr<TDTMPhotoDiary> dm;
    std::unique_ptr<TFormPhotoDiary> window;

    void SetUp() override
    {
        const QString path = server.root + QStringLiteral("/data/") +
                             QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
        name = server.connectionString(path);
        CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});
        admin(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE) "
                             "values (GEN_ID(GEN_PHOTODIARY_ID, 1), '2024-05-01 09:00', "
                             "'SYSDBA', 'first')"));
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), name);
        session->close();
        prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword);
        dm = std::make_unique<TDTMPhotoDiary>(store, prompter, dir.path());
        dm->DataModuleCreate();
        ASSERT_TRUE(dm->IBDataSetPhotoDiary.isActive());
        window = std::make_unique<TFormPhotoDiary>(*dm);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        dm.reset();
        EXPECT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    }

    QVariant admin(const QString& sql)
    {
        Database db;
        db.setDatabaseName(name);
        db.setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA"),
                      QStringLiteral("password=") + server.sysdbaPassword});
        db.open();
        Transaction tr(db);
        SqlStatement st(db, tr);
        st.setSql(sql);
        st.execute();
        const QVariant value = st.next() ? st.field(0) : QVariant();
        st.close();
        tr.commit();
        return value;
    }
    // The server drops every other attachment to the catalogue (the program's).
    void killProgramsAttachment()
    {
        admin(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                             "CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0"));
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void clickNext() { click(window->DBNaviPhotoDiary->button(TNavigateBtn::nbNext)); }
    // The connection drops at the next commit of a write: before it reaches
    // the server, or after (the commit done, its answer lost).
    void dropConnectionAtNextCommit(bool answerLost)
    {
        DataSet& photos = dm->IBDataSetPhotoDiary;
        auto armed = std::make_shared<bool>(true);
        photos.setAfterWrite([this, armed, answerLost, commit = photos.afterWrite()](DataSet& ds) {
            if (!std::exchange(*armed, false)) {
                commit(ds);
                return;
            }
            if (!answerLost) {
                killProgramsAttachment();
                commit(ds);
                return;
            }
            commit(ds);
            killProgramsAttachment();
            throw DatabaseError(QStringLiteral("connection lost"),
                                DatabaseError::Category::Connection);
        });
    }
    int count() { return admin(QStringLiteral("select count(*) from PHOTODIARY")).toInt(); }
    void loginAgain() { prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword); }
    QString title()
    {
        return dm->IBDataSetPhotoDiary.fieldByName(QStringLiteral("TITLE"))->asString();
    }
};

TEST_F(LostConnectionTest, PostTellsTheLossKeepsTheTypingAndRefreshGivesItBack)
{
    retypeText(window->DBEdit4, QStringLiteral("typed after the loss"));
    killProgramsAttachment();
    prompter.answerOk();
    click(window->SpBtnPost);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    const QString shown = prompter.calls().back().text;
    EXPECT_TRUE(shown.startsWith(RecordCommands::connectionLost())) << shown.toStdString();
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("typed after the loss"));
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Edit);

    // 再読込: the login dialog as at start-up, then the record as typed.
    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword).answerOk();
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().text, HeldRecord::restored());
    EXPECT_TRUE(dm->IBDbPhotoDiary.isConnected());
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("typed after the loss"));
    click(window->SpBtnPost);
    EXPECT_EQ(admin(QStringLiteral("select TITLE from PHOTODIARY")).toString(),
              QStringLiteral("typed after the loss"));
}

TEST_F(LostConnectionTest, ANewRecordComesBackAsANewRecord)
{
    click(window->SpBtnAppend);
    retypeText(window->cxDBDateEdit1->lineEdit(), QStringLiteral("2024/07/01 12:00:00"));
    retypeText(window->DBEdit4, QStringLiteral("new one"));
    killProgramsAttachment();
    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword).answerOk();
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Insert);
    EXPECT_EQ(title(), QStringLiteral("new one"));
    EXPECT_EQ(window->cxDBDateEdit1->text(), QStringLiteral("2024/07/01 12:00:00"));
    click(window->SpBtnPost);
    EXPECT_EQ(admin(QStringLiteral("select count(*) from PHOTODIARY")).toInt(), 2);
    EXPECT_EQ(admin(QStringLiteral("select REGISTRANT from PHOTODIARY where TITLE = 'new one'"))
                  .toString(),
              QStringLiteral("SYSDBA"));
}

TEST_F(LostConnectionTest, AReadOnADeadConnectionIsKnownAndRefreshComesBack)
{
    // What the program's default error box shows for a command that reads
    // (moving through rows not fetched yet, a picture) on the dead attachment.
    for (int i = 0; i < 300; ++i)
        admin(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT) values "
                             "(GEN_ID(GEN_PHOTODIARY_ID, 1), '2024-06-01 09:00', 'SYSDBA')"));
    DataSet& photos = dm->IBDataSetPhotoDiary;
    photos.close();
    photos.open();
    killProgramsAttachment();
    // Whichever read fails first, and whatever it says, the attachment
    // knows it is gone.
    EXPECT_THROW(photos.last(), DatabaseError);
    EXPECT_FALSE(dm->IBDbPhotoDiary.isAlive());
    // and 再読込 brings the program back
    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword);
    click(window->SpBtnDBRefresh);
    EXPECT_TRUE(photos.isActive());
    photos.last();
    EXPECT_EQ(photos.recordCount(), 301);
}

TEST_F(LostConnectionTest, TheWindowClosesOnADeadConnection)
{
    retypeText(window->DBEdit4, QStringLiteral("cannot be stored"));
    killProgramsAttachment();
    prompter.answerYes(); // close without storing
    EXPECT_TRUE(window->close());
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.calls().back().text.startsWith(RecordCommands::connectionLost()));
    window.reset();
    dm.reset(); // the program ends: no hang, no crash on the dead attachment
}

// Showing every record takes the record on screen first, as every move
// does; its commit fails as the connection drops.
TEST_F(LostConnectionTest, AMoveWhoseCommitFailsKeepsTheRecordAndRefreshGivesItBack)
{
    admin(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE) "
                         "values (GEN_ID(GEN_PHOTODIARY_ID, 1), '2024-05-02 09:00', "
                         "'SYSDBA', 'second')"));
    click(window->SpBtnDBRefresh);
    click(window->DBNaviPhotoDiary->button(TNavigateBtn::nbFirst));
    retypeText(window->DBEdit4, QStringLiteral("typed before moving on"));
    dropConnectionAtNextCommit(false);
    prompter.answerOk();
    click(window->RadioAllData);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.calls().back().text.startsWith(RecordCommands::connectionLost()));
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("typed before moving on"));
    EXPECT_EQ(dm->IBDataSetPhotoDiary.recNo(), 1);

    loginAgain();
    prompter.answerOk();
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().text, HeldRecord::restored());
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("typed before moving on"));
    clickNext();
    EXPECT_EQ(
        admin(QStringLiteral("select TITLE from PHOTODIARY where TITLE <> 'second'")).toString(),
        QStringLiteral("typed before moving on"));
    EXPECT_EQ(count(), 2);
}

// The commit reached the server but its answer did not: after reconnecting
// the record is read again by its id, found as typed, and not given back a
// second time.
TEST_F(LostConnectionTest, ACommitWhoseAnswerWasLostIsFoundStoredAndNotRepeated)
{
    click(window->SpBtnAppend);
    retypeText(window->cxDBDateEdit1->lineEdit(), QStringLiteral("2024/07/01 12:00:00"));
    retypeText(window->DBEdit4, QStringLiteral("new one"));
    dropConnectionAtNextCommit(true);
    prompter.answerOk();
    click(window->SpBtnPost);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.calls().back().text.startsWith(RecordCommands::connectionLost()));
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Insert) << "not stored until known";

    loginAgain();
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Browse);
    EXPECT_EQ(title(), QStringLiteral("new one"));
    EXPECT_EQ(count(), 2);
}

TEST_F(LostConnectionTest, RefreshWhileTheServerIsAwayKeepsTheRecordUntilAReconnectSucceeds)
{
    // A record with a theme: the card's theme box follows the record as the
    // old connection goes, which must not open anything on it.
    admin(QStringLiteral("insert into THEME (DISPORDER, THEME) values (0, '海')"));
    admin(QStringLiteral("insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (0, '海', '波')"));
    admin(QStringLiteral("update PHOTODIARY set THEME = '海', KEYWORD = '波'"));
    click(window->SpBtnDBRefresh);
    retypeText(window->DBEdit4, QStringLiteral("kept while away"));
    killProgramsAttachment();
    for (int attempt = 0; attempt < 3; ++attempt)
        prompter.answerCancel(); // the login box, as if the server could not be reached
    prompter.answerOk();
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(prompter.calls().back().text.contains(HeldRecord::keptUntilConnected()));
    EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Edit);
    EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("kept while away"));

    loginAgain();
    prompter.answerOk();
    click(window->SpBtnDBRefresh);
    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_EQ(prompter.calls().back().text, HeldRecord::restored());
    click(window->SpBtnPost);
    EXPECT_EQ(admin(QStringLiteral("select TITLE from PHOTODIARY")).toString(),
              QStringLiteral("kept while away"));
}

// The settings' connection test on a dead connection: the typing is held
// and given back in the same catalogue; another catalogue gets a plain
// message with what could not be stored.
TEST_F(LostConnectionTest, SwitchingCatalogueOnADeadConnectionHoldsTheTyping)
{
    const QString other = server.connectionString(server.root + QStringLiteral("/data/") +
                                                  QUuid::createUuid().toString(QUuid::Id128) +
                                                  QStringLiteral(".fdb"));
    CatalogueCreator::create({other, QStringLiteral("SYSDBA"), server.sysdbaPassword});
    int destWidth = 640;
    TFormSettei settings(*dm, destWidth);
    settings.show();
    const auto testConnection = [&](const QString& catalogue) {
        QTabBar* bar = settings.cxPageControlSettei->tabBar();
        QTest::mouseClick(
            bar, Qt::LeftButton, {},
            bar->tabRect(settings.cxPageControlSettei->indexOf(settings.cxTabSDatabaseFile))
                .center());
        retypeText(settings.LMDFileOpenDBFile, catalogue);
        click(settings.BitBtnConnectTest);
    };

    for (const QString& target : {name, other}) {
        SCOPED_TRACE(target.toStdString());
        retypeText(window->DBEdit4, QStringLiteral("typed in the first"));
        killProgramsAttachment();
        prompter.answerOk(); // the pending work could not be stored: held
        loginAgain();
        prompter.answerOk().answerOk(); // connected; then given back or told
        testConnection(target);
        ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
        const auto& calls = prompter.calls();
        EXPECT_TRUE(calls[calls.size() - 4].text.contains(HeldRecord::keptUntilConnected()));
        if (target == name) {
            EXPECT_EQ(calls.back().text, HeldRecord::restored());
            EXPECT_EQ(dm->IBDataSetPhotoDiary.state(), DataSet::State::Edit);
            EXPECT_EQ(window->DBEdit4->text(), QStringLiteral("typed in the first"));
            click(window->SpBtnCancel);
        } else {
            EXPECT_TRUE(calls.back().text.startsWith(HeldRecord::notStored(QString())));
            EXPECT_TRUE(calls.back().text.contains(QStringLiteral("タイトル：typed in the first")));
        }
    }
}

} // namespace
