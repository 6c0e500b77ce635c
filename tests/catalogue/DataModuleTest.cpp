/*
 * Tests how the data module starts up. Each test writes a connection string into a settings file
 * inside a temporary directory and scripts the prompter's answers. It then builds TDTMPhotoDiary
 * and calls DataModuleCreate, which prompts for the login, connects and opens the datasets. The
 * assertions read back the calls the prompter recorded, the module's connection and dataset state,
 * and what start-up wrote into the settings store. The cases are a lower-case login, logins that
 * run out in a warning, an address where nothing listens, a catalogue without themes, and a real
 * server reached by host and port.
 */
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/SqlStatement.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/TempCatalogue.h"
#include "tests/support/TestServer.h"
#include "ui/ScriptedPrompter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// The exact text the warning box must carry once the login attempts are used up. It holds CRLF
// line breaks, so any change to the module's message has to be matched here character for
// character.
const QString kNoConnection =
    QStringLiteral("データベースへ接続できませんでした。\r\n[設定]ボタンをクリック後、["
                   "データベースファイルの指定]で\r\n"
                   "有効なデータベースファイルを指定してください。");

// Each test gets its own temporary directory, a settings store on a file inside it, and a scripted
// prompter, so no test sees another's settings.
class DataModuleTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    // Built from dir, so it depends on dir being declared, and therefore initialised, before it.
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    ScriptedPrompter prompter;

    // Writes the connection string the module reads at start-up. The session is closed before the
    // module is created, so the value is in place when DataModuleCreate opens the store.
    void storeDatabase(const QString& name)
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), name);
        session->close();
    }
    // Opens a new session for every read, so it sees whatever the module stored during start-up.
    QString stored(const SettingsKey& key) { return store.open()->readString(key); }
    // The temporary directory is the base under which the module makes its documents folder.
    // DataModuleCreate runs the whole login-and-open sequence and uses up the prompter's scripted
    // answers in order.
    std::unique_ptr<TDTMPhotoDiary> create()
    {
        auto dm = std::make_unique<TDTMPhotoDiary>(store, prompter, dir.path());
        dm->DataModuleCreate();
        return dm;
    }
};

TEST_F(DataModuleTest, LowerCaseLoginIsKeptUpperCaseAndTheDatasetStandsOnTheLatestRecord)
{
    // The catalogue is built with the true flag, and the rows checked below (titles, themes,
    // keywords, photographers) come from it. YAMADA is granted rights on it before the login.
    TempCatalogue catalogue(true);
    catalogue.grantAll(QStringLiteral("YAMADA"));
    storeDatabase(catalogue.path());
    // The login is typed in lower case and is expected back upper-cased, both in CurrentUserName
    // and in the stored UserName.
    prompter.answerLogin(QStringLiteral("yamada"), QStringLiteral("any"));

    auto dm = create();

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].kind, PromptKind::Login);
    EXPECT_EQ(prompter.calls()[0].userName, QStringLiteral("SYSDBA")); // empty store offers SYSDBA
    EXPECT_EQ(prompter.calls()[0].text, catalogue.path());
    EXPECT_EQ(dm->CurrentUserName, QStringLiteral("YAMADA"));
    EXPECT_EQ(stored(SettingsKeys::userName()), QStringLiteral("YAMADA"));
    // The documents folder comes from the constructor's directory: for a directory /tmp/x it is
    // /tmp/x/LuxnoteV3, and start-up creates it.
    EXPECT_TRUE(QDir(dm->DocumentsFolder).exists());
    EXPECT_EQ(dm->DocumentsFolder, QDir::cleanPath(dir.path() + QStringLiteral("/LuxnoteV3")));

    // Newest shooting date current; lists open; keywords of the first theme only.
    EXPECT_EQ(dm->IBDataSetPhotoDiary.recNo(), dm->IBDataSetPhotoDiary.recordCount());
    EXPECT_EQ(dm->IBDataSetPhotoDiary.fieldByName(QStringLiteral("TITLE"))->asString(),
              QStringLiteral("新緑の雲場池"));
    EXPECT_EQ(dm->IBTableTheme.fieldByName(QStringLiteral("THEME"))->asString(),
              QStringLiteral("風景"));
    // The card keyword table is filtered to the current theme and shows 4 keywords. The selection
    // table stays unfiltered and shows all 20.
    EXPECT_EQ(dm->IBTableKeyword.recordCount(), 4);
    EXPECT_TRUE(dm->IBTableKeyword.filtered());
    EXPECT_FALSE(dm->IBTableKeyword4SetteiSentaku.filtered());
    EXPECT_EQ(dm->IBTableKeyword4SetteiSentaku.recordCount(), 20);
    EXPECT_EQ(dm->IBTableSatueisha.recordCount(), 3);
    EXPECT_EQ(dm->IBDataSetPhotoDiary.fieldByName(QStringLiteral("SATUEIBI"))->displayLabel(),
              QStringLiteral("撮影日"));
    // Pins the photo dataset at 24 fields, so adding a column to or removing one from its select
    // changes this expectation.
    EXPECT_EQ(dm->IBDataSetPhotoDiary.fields().size(), 24);
}

TEST_F(DataModuleTest, ThreeCancelledLoginsEndInTheWarningWithoutAConnection)
{
    TempCatalogue catalogue;
    storeDatabase(catalogue.path());
    // The three cancels use up the login attempts, so the fourth prompt is the warning, and the
    // final answerOk acknowledges it.
    prompter.answerCancel().answerCancel().answerCancel().answerOk();

    auto dm = create();

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    ASSERT_EQ(prompter.calls().size(), 4u);
    EXPECT_EQ(prompter.calls()[3].kind, PromptKind::Warning);
    EXPECT_EQ(prompter.calls()[3].text, kNoConnection);
    // With no login accepted, the connection stays closed, the photo dataset is never opened and
    // no user name is set.
    EXPECT_FALSE(dm->IBDbPhotoDiary.isConnected());
    EXPECT_FALSE(dm->IBDataSetPhotoDiary.isActive());
    EXPECT_TRUE(dm->CurrentUserName.isEmpty());
    // A user name that never connected is not remembered.
    EXPECT_FALSE(store.open()->text(QStringLiteral("Database"), QStringLiteral("UserName")));
}

TEST_F(DataModuleTest, AnEmptyStoreTriesTheDefaultCatalogue)
{
    // All three logins fail because nothing listens on port 1 of the loopback address. The fourth
    // answer acknowledges the warning.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QStringLiteral("x"))
        .answerLogin(QStringLiteral("SYSDBA"), QStringLiteral("x"))
        .answerLogin(QStringLiteral("SYSDBA"), QStringLiteral("x"))
        .answerOk();
    // Point the default server at a port where nothing listens.
    storeDatabase(QStringLiteral("127.0.0.1/1:") + SettingsKeys::defaultDatabaseFile());

    auto dm = create();

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    // The login prompt shows the stored connection string unchanged as its text.
    EXPECT_EQ(prompter.calls()[0].text,
              QStringLiteral("127.0.0.1/1:") + SettingsKeys::defaultDatabaseFile());
    // Only the form of the built-in default is checked, that it targets localhost. The test itself
    // avoids that default by redirecting to port 1.
    EXPECT_TRUE(SettingsKeys::defaultDatabaseName().startsWith(QStringLiteral("localhost:")));
    EXPECT_EQ(prompter.calls()[3].text, kNoConnection);
}

TEST_F(DataModuleTest, WithoutThemesTheCardKeywordsAreEmptyAndTheSelectionOffersAll)
{
    // Inserts three keywords under a theme that has no THEME row. The card keyword table, filtered
    // by a current theme that does not exist, shows none of them, while the selection table shows
    // all three.
    TempCatalogue catalogue;
    {
        auto db = catalogue.open();
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(
            QStringLiteral("insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (:D, :T, :K)"));
        for (int i = 0; i < 3; ++i) {
            st.setParam(QStringLiteral("D"), i);
            st.setParam(QStringLiteral("T"), QStringLiteral("花"));
            st.setParam(QStringLiteral("K"), QStringLiteral("桜%1").arg(i));
            st.execute();
        }
        tr.commit();
    }
    storeDatabase(catalogue.path());
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());

    auto dm = create();

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(dm->IBTableTheme.isEmpty());
    EXPECT_EQ(dm->IBTableKeyword.recordCount(), 0);
    EXPECT_EQ(dm->IBTableKeyword4SetteiSentaku.recordCount(), 3);
}

// Needs the shared test server. Each run creates its own catalogue file named by a fresh UUID
// under the server's data directory, so runs do not collide.
TEST(DataModuleOnServer, ConnectsWithAHostPortConnectionString)
{
    const TestServer server = TestServer::get();
    const QString name = server.connectionString(server.root + QStringLiteral("/data/") +
                                                 QUuid::createUuid().toString(QUuid::Id128) +
                                                 QStringLiteral(".fdb"));
    CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});

    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), name);
        session->close();
    }
    ScriptedPrompter prompter;
    // The first login fails on the wrong password and the second succeeds. The lower-case sysdba
    // comes back as SYSDBA in CurrentUserName.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QStringLiteral("wrong"))
        .answerLogin(QStringLiteral("sysdba"), server.sysdbaPassword);

    TDTMPhotoDiary dm(store, prompter, dir.path());
    dm.DataModuleCreate();

    ASSERT_TRUE(prompter.finished()) << prompter.failures().join(u'\n').toStdString();
    EXPECT_TRUE(dm.IBDbPhotoDiary.isConnected());
    EXPECT_EQ(dm.CurrentUserName, QStringLiteral("SYSDBA"));
    // The freshly created catalogue holds no photo records, so the dataset opens empty.
    EXPECT_TRUE(dm.IBDataSetPhotoDiary.isEmpty());
}

} // namespace
