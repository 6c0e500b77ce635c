/*
 * Tests start-up of the user-admin tool and its connection test. serverNameOf() takes the text
 * before the first colon of a database name. The fixture tests run WardenixStart::run with a
 * settings store and a recording prompter whose answers are queued first. startCancelled cancels
 * three login prompts and acknowledges the warning, which leaves the window on the database page,
 * and later tests drive the connection-test button from there. They check prompts, offered
 * passwords, what is stored in settings, both connections, and that a third failed test ends the
 * event loop with exit code 0.
 */
#include "catalogue/SettingsKeys.h"
#include "tests/useradmin/WardenixFixture.h"
#include "useradmin/FileOpenEdit.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

TEST(WardenixServerName, IsTheTextBeforeTheFirstColon)
{
    struct Case
    {
        const char* databaseName;
        const char* serverName;
    };
    // A drive letter counts as a server name because the first colon follows it; without any colon
    // the result is empty, and a host/port before the colon is kept whole.
    const Case cases[] = {
        {"dbhost:C:\\Tavdata\\LuxnoteV3\\MilfolioV3.fdb", "dbhost"},
        {"dbhost:/srv/firebird/MilfolioV3.fdb", "dbhost"},
        {"C:\\Tavdata\\LuxnoteV3\\MilfolioV3.fdb", "C"},
        {"/srv/firebird/MilfolioV3.fdb", ""},
        {"127.0.0.1/3051:/srv/MilfolioV3.fdb", "127.0.0.1/3051"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.databaseName);
        EXPECT_EQ(TDTMWardenix::serverNameOf(QString::fromUtf8(c.databaseName)),
                  QString::fromUtf8(c.serverName));
    }
}

using WardenixStartupTest = WardenixTest;

// With an empty store the start-up tries the tool's own default and the
// file box offers the main program's; three cancelled prompts end in the
// start-up warning and the database page.
WardenixStart startCancelled(RecordingPrompter& prompter, SettingsStore& settings)
{
    // Three cancels for the three login attempts, then OK for the start-up warning, in that order.
    prompter.answerCancel().answerCancel().answerCancel().answerOk();
    return WardenixStart::run(settings, prompter);
}

TEST_F(WardenixStartupTest, ThreeCancelledPromptsLeaveTheWindowOnTheDatabasePage)
{
    const WardenixStart start = startCancelled(prompter, settings);

    // Four calls: three logins, then the warning.
    ASSERT_EQ(prompter.calls().size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(prompter.calls()[i].kind, PromptKind::Login);
        EXPECT_EQ(prompter.calls()[i].text, QStringLiteral("localhost"));
        EXPECT_EQ(prompter.calls()[i].userName, QStringLiteral("SYSDBA"));
    }
    // The administrator password comes from the settings' default and is
    // never written back.
    EXPECT_EQ(prompter.offeredPasswords, QStringList(3, QStringLiteral("masterkey")));
    // An empty optional means the key was never written.
    EXPECT_FALSE(storedText(QStringLiteral("Wardenix"), QStringLiteral("AdminPassword")));
    EXPECT_EQ(prompter.calls()[3].kind, PromptKind::Warning);
    EXPECT_EQ(prompter.calls()[3].text, TDTMWardenix::StartupFailedWarning);

    const TFormWardenix& form = *start.form;
    EXPECT_EQ(form.PageControlUserAdmin->currentWidget(), form.TabSheetDatabase);
    // The file box holds the main program's default name, which differs from the tool's own
    // default checked next.
    EXPECT_EQ(form.LMDFileOpenDBFile->text(), SettingsKeys::defaultDatabaseName());
    EXPECT_NE(SettingsKeys::defaultDatabaseName(), SettingsKeys::wardenixDefaultDatabaseName());
    EXPECT_TRUE(form.BitBtnConnectTest->isEnabled());
    EXPECT_EQ(form.ListBoxUserName->count(), 0);
    EXPECT_FALSE(start.dataModule->IBDatabaseFB.isConnected());
    EXPECT_FALSE(storedText(QStringLiteral("Database"), QStringLiteral("Databasename")));
}

TEST_F(WardenixStartupTest, AStoredCatalogueOpensBothConnectionsWithOneLogin)
{
    // The catalogue name and admin password are stored before the run, so start-up uses them
    // instead of the defaults.
    storeDatabaseName(catalogue);
    {
        auto session = settings.open();
        session->setText(QStringLiteral("Wardenix"), QStringLiteral("AdminPassword"),
                         server.sysdbaPassword);
        session->close();
    }
    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword);
    const WardenixStart start = WardenixStart::run(settings, prompter);

    EXPECT_EQ(prompter.calls().size(), 1u);
    // The prompt shows the server part of the catalogue name, host/port.
    EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("127.0.0.1/%1").arg(server.port));
    EXPECT_EQ(prompter.offeredPasswords, QStringList{server.sysdbaPassword});
    const TDTMWardenix& dm = *start.dataModule;
    EXPECT_EQ(dm.IBSecurityService1.serviceName(), server.serviceManager());
    EXPECT_TRUE(dm.IBSecurityService1.isActive());
    EXPECT_EQ(dm.IBDatabaseFB.databaseName(), catalogue);
    EXPECT_TRUE(dm.IBDatabaseFB.isConnected());
    // The parameters come in a fixed order, with the character set added last.
    EXPECT_EQ(dm.IBDatabaseFB.params(),
              (QStringList{QStringLiteral("user_name=SYSDBA"),
                           QStringLiteral("password=") + server.sysdbaPassword,
                           QStringLiteral("lc_ctype=UNICODE_FSS")}));

    const TFormWardenix& form = *start.form;
    EXPECT_EQ(form.PageControlUserAdmin->currentWidget(), form.TabSheetAdd);
    EXPECT_EQ(form.LMDFileOpenDBFile->text(), catalogue);
    EXPECT_FALSE(
        form.ListBoxUserName->findItems(QStringLiteral("SYSDBA"), Qt::MatchExactly).isEmpty());
    // The copy button is both hidden and disabled.
    EXPECT_TRUE(form.BitBtnUserNameCopy->isHidden());
    EXPECT_FALSE(form.BitBtnUserNameCopy->isEnabled());
    // Start-up writes nothing.
    EXPECT_EQ(storedText(QStringLiteral("Database"), QStringLiteral("Databasename")), catalogue);
}

TEST_F(WardenixStartupTest, AConnectionTestSucceedingAtTheSecondAttemptStoresTheName)
{
    const WardenixStart start = startCancelled(prompter, settings);
    TFormWardenix& form = *start.form;
    form.LMDFileOpenDBFile->setText(catalogue);
    ASSERT_TRUE(form.BitBtnConnectTest->isEnabled());

    // A wrong login, then the right one, then OK for the success message.
    prompter.answerLogin(QStringLiteral("sysdba"), QStringLiteral("wrong"))
        .answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword)
        .answerOk();
    form.BitBtnConnectTest->click();

    // 4 start-up calls, plus 2 logins, plus 1 information box, make 7.
    ASSERT_EQ(prompter.calls().size(), 7u);
    // The second prompt offers what the first one confirmed.
    EXPECT_EQ(prompter.calls()[5].userName, QStringLiteral("sysdba"));
    // calls[5] is the second login of this test, which offers the user and password the first
    // answer gave.
    EXPECT_EQ(prompter.offeredPasswords.last(), QStringLiteral("wrong"));
    EXPECT_EQ(prompter.calls()[6].kind, PromptKind::Information);
    EXPECT_EQ(prompter.calls()[6].text, TFormWardenix::ConnectedMessage);
    // The name is stored only once a test has succeeded.
    EXPECT_EQ(storedText(QStringLiteral("Database"), QStringLiteral("Databasename")), catalogue);
    EXPECT_TRUE(start.dataModule->IBDatabaseFB.isConnected());
    EXPECT_FALSE(
        form.ListBoxUserName->findItems(QStringLiteral("SYSDBA"), Qt::MatchExactly).isEmpty());
}

// The stored name failed at start-up only for want of a login: 接続テスト
// is ready for it as it stands.
TEST_F(WardenixStartupTest, AfterAFailedStartUpTheStoredNameIsTestedWithoutAnEdit)
{
    storeDatabaseName(catalogue);
    const WardenixStart start = startCancelled(prompter, settings);
    TFormWardenix& form = *start.form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.PageControlUserAdmin->currentWidget(), form.TabSheetDatabase);
    EXPECT_EQ(form.LMDFileOpenDBFile->text(), catalogue);
    ASSERT_TRUE(form.BitBtnConnectTest->isEnabled());

    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword).answerOk();
    QTest::mouseClick(form.BitBtnConnectTest, Qt::LeftButton);

    EXPECT_EQ(prompter.calls().back().text, TFormWardenix::ConnectedMessage);
    EXPECT_TRUE(start.dataModule->IBDatabaseFB.isConnected());
    EXPECT_FALSE(
        form.ListBoxUserName->findItems(QStringLiteral("SYSDBA"), Qt::MatchExactly).isEmpty());
}

TEST_F(WardenixStartupTest, AThirdFailedConnectionTestEndsTheToolWithExitCodeZero)
{
    const WardenixStart start = startCancelled(prompter, settings);
    TFormWardenix& form = *start.form;
    form.LMDFileOpenDBFile->setText(catalogue);
    // Two wrong logins around a cancel make three failed tests, and the OK is for the final
    // warning.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QStringLiteral("wrong"))
        .answerCancel()
        .answerLogin(QStringLiteral("SYSDBA"), QStringLiteral("wrong"))
        .answerOk();

    // The window's closing alone must not be what ends the loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // The click is queued so that it runs inside exec() below, where ending the tool can stop the
    // loop.
    QTimer::singleShot(0, &form, [&form] { form.BitBtnConnectTest->click(); });
    // A fallback exit code of 99 after 60 s makes a hang show up as a wrong exit code instead of
    // blocking the suite.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // Restores the default so later tests see normal quit behaviour.
    QGuiApplication::setQuitOnLastWindowClosed(true);

    EXPECT_EQ(prompter.texts().last(), TFormWardenix::ConnectTestFailedWarning);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(storedText(QStringLiteral("Database"), QStringLiteral("Databasename")));
}

TEST_F(WardenixStartupTest, TheInformationBoxNamesTheToolAndItsVersion)
{
    const WardenixStart start = startCancelled(prompter, settings);
    prompter.answerOk();
    start.form->SpeedButton1->click();
    // The information text is split on "\r\n" into four lines, and only the first two are checked.
    const QStringList lines = prompter.texts().last().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("ルクスノートV3 - ユーザー管理"));
    EXPECT_EQ(lines[1], QStringLiteral("Version 3.0.0.2.20221205"));
}

} // namespace
