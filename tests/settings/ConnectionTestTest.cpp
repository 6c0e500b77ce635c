// The database-file page's connection test: the program moves to the tested
// catalogue (its photos, lists and user), a failed test leaves it closed,
// and the work pending on the old catalogue is stored first or the test
// does not start.
#include "settings/ConnectionTest.h"
#include "tests/settings/SetteiFixture.h"

#include <QSignalSpy>

namespace {

// Distinct shooting dates give a fixed order when rows are sorted by SATUEIBI.
const QDateTime kDay1(QDate(2024, 3, 9), QTime(10, 5));
const QDateTime kDay2(QDate(2024, 4, 14), QTime(6, 30));

class ConnectionTestTest : public SetteiTest
{
protected:
    // The catalogue the connection test moves to. The fixture's own catalogue is the one the
    // program opens first.
    TempCatalogue second;

    void SetUp() override
    {
        // The first catalogue's grids show 海 and 山田, so a failed test can be seen to leave them as
        // they were.
        runSql(catalogue, {"insert into THEME (DISPORDER, THEME) values (0, '海')",
                           "insert into SATUEISHA (DISPORDER, SATUEISHA) values (0, '山田')"});
        // Every list differs from the first catalogue's. The two keywords sit under different
        // themes, so the card's per-theme keyword list can be checked.
        runSql(second, {"insert into THEME (DISPORDER, THEME) values (0, '山')",
                        "insert into THEME (DISPORDER, THEME) values (1, '川')",
                        "insert into SATUEISHA (DISPORDER, SATUEISHA) values (0, '田中')",
                        "insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (0, '山', '峠')",
                        "insert into KEYWORD (DISPORDER, THEME, KEYWORD) values (0, '川', '滝')"});
        CatalogueRows::insert(second, kDay1, QStringLiteral("TANAKA"), QStringLiteral("一枚目"));
        CatalogueRows::insert(second, kDay2, QStringLiteral("TANAKA"), QStringLiteral("二枚目"));
        // Lets the user yamada, who is not SYSDBA, log in to the second catalogue.
        second.grantAll(QStringLiteral("yamada"));
        // Started last, so the program opens with all these rows already stored.
        start();
    }
    // The user names a catalogue in the box and presses the test button.
    void testConnection(const QString& name)
    {
        if (currentPage() != window->cxTabSDatabaseFile)
            clickTab(window->cxTabSDatabaseFile);
        // Replaces what the box holds instead of adding to it.
        retypeText(window->LMDFileOpenDBFile, name);
        click(window->BitBtnConnectTest);
    }
    std::vector<DataSet*> dataSets() const
    {
        return {&dm().IBDataSetPhotoDiary, &dm().IBTableTheme, &dm().IBTableSatueisha,
                &dm().IBTableKeyword, &dm().IBTableKeyword4SetteiSentaku};
    }
};

TEST_F(ConnectionTestTest, ASuccessfulTestSwitchesTheProgramButStoresNothing)
{
    show();
    QSignalSpy switched(window.get(), &TFormSettei::catalogueSwitched);
    // Answers are scripted in order: first the test's login, then OK on the success message.
    prompter.answerLogin(QStringLiteral("yamada"), QString()).answerOk();
    testConnection(second.path());

    EXPECT_EQ(prompter.calls().back().text, ConnectionTest::success());
    // Index 1 is the test's login prompt. It offers SYSDBA, the current user, even though yamada
    // is typed.
    EXPECT_EQ(prompter.calls()[1].userName, QStringLiteral("SYSDBA")) << "the login offers";
    EXPECT_EQ(dm().IBDbPhotoDiary.databaseName(), second.path());
    // The user name is kept in upper case: yamada is typed, YAMADA is kept.
    EXPECT_EQ(dm().CurrentUserName, QStringLiteral("YAMADA"));
    // Both photos of the second catalogue are loaded, and the card is on the first.
    EXPECT_EQ(dm().IBDataSetPhotoDiary.recordCount(), 2);
    EXPECT_EQ(dm().IBDataSetPhotoDiary.recNo(), 1);
    EXPECT_EQ(gridTexts(window->StringGridTheme), (QStringList{"山", "川"}));
    EXPECT_EQ(gridTexts(window->StringGridSatueisha), QStringList{"田中"});
    // The card's keywords are those of the first theme; the selection
    // panel's list offers every keyword again.
    EXPECT_EQ(dm().IBTableKeyword.columnTexts(QStringLiteral("KEYWORD")), QStringList{"峠"});
    EXPECT_FALSE(dm().IBTableKeyword4SetteiSentaku.filtered());
    // The selection list is not filtered, yet it holds the first theme as its filter text.
    EXPECT_EQ(dm().IBTableKeyword4SetteiSentaku.filterText(), QStringLiteral("山"));
    EXPECT_EQ(switched.count(), 1);
    // IsChanged is set even though nothing was stored.
    EXPECT_TRUE(window->IsChanged);

    // The other user's rule follows the new login at once.
    prompter.answerOk();
    clickTab(window->cxTabSTheme);
    EXPECT_EQ(currentPage(), window->cxTabSDatabaseFile) << "the page is changed";
    click(window->BitBtnCancel);
    show();
    clickTab(window->cxTabSTheme);
    prompter.answerOk();
    // A theme button pressed as YAMADA brings the sysdbaOnly warning, so the rule uses the user of
    // the new login.
    click(window->BitBtnThemeUp);
    EXPECT_EQ(prompter.calls().back().text, TFormSettei::sysdbaOnly());

    // The stored settings still name the first catalogue and SYSDBA: the test moves the program
    // but writes nothing.
    EXPECT_EQ(stored(SettingsKeys::databaseName()), catalogue.path());
    EXPECT_EQ(stored(SettingsKeys::userName()), QStringLiteral("SYSDBA"));
    EXPECT_EQ(prompter.calls().size(), 5u) << "two logins, success, guard, rule";
    EXPECT_TRUE(prompter.finished());
}

TEST_F(ConnectionTestTest, AFailedTestLeavesTheConnectionClosedAndTheUserAsBefore)
{
    struct Case
    {
        const char* name;
        QString databaseName;
        bool cancelLogin;
    };
    // One case fails at opening, because there is no such file; the other fails at login. Both
    // must end the same way.
    const Case cases[] = {
        {"no such file", second.path() + QStringLiteral(".missing"), false},
        {"login cancelled", second.path(), true},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cancelled login gets no typed user. In both cases answerOk dismisses the failure
        // warning.
        c.cancelLogin ? prompter.answerCancel()
                      : prompter.answerLogin(QStringLiteral("yamada"), QString());
        prompter.answerOk();
        testConnection(c.databaseName);
        EXPECT_EQ(prompter.calls().back().kind, PromptKind::Warning);
        EXPECT_EQ(prompter.calls().back().text, ConnectionTest::failure());
        EXPECT_FALSE(dm().IBDbPhotoDiary.isConnected());
        // The closed connection keeps the tested name, and clickOk later stores that name.
        EXPECT_EQ(dm().IBDbPhotoDiary.databaseName(), c.databaseName);
        for (DataSet* dataSet : dataSets())
            EXPECT_FALSE(dataSet->isActive());
        // The user stays SYSDBA, because no login succeeded.
        EXPECT_EQ(dm().CurrentUserName, QStringLiteral("SYSDBA"));
        EXPECT_TRUE(window->isVisible());
    }
    // The grids keep what they showed, and the name can still be stored.
    EXPECT_EQ(gridTexts(window->StringGridTheme), QStringList{"海"});
    // The last case tested second.path(), so that is the name OK stores.
    clickOk(false);
    EXPECT_EQ(stored(SettingsKeys::databaseName()), second.path());
    EXPECT_TRUE(prompter.finished());
}

// A record typed on the card but not posted, and a change posted but not yet
// committed: both reach the old catalogue before the connection closes.
TEST_F(ConnectionTestTest, WorkPendingOnTheCardIsStoredBeforeTheSwitch)
{
    const int id =
        CatalogueRows::insert(catalogue, kDay1, QStringLiteral("SYSDBA"), QStringLiteral("元"));
    // Reopened so the card holds the row inserted directly into the catalogue.
    dm().IBDataSetPhotoDiary.close();
    dm().IBDataSetPhotoDiary.open();
    DataSet& photos = dm().IBDataSetPhotoDiary;
    photos.edit();
    session->field("TITLE")->setAsString(QStringLiteral("直した"));
    // Posted to the data set but not committed.
    photos.post();
    // Typed but not posted. Its date kDay2 sorts it after the edited row when the rows are read
    // back.
    photos.append();
    session->field("SATUEIBI")->setAsDateTime(kDay2);
    session->field("TITLE")->setAsString(QStringLiteral("書きかけ"));

    show();
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString()).answerOk();
    testConnection(second.path());
    EXPECT_EQ(prompter.calls().back().text, ConnectionTest::success());
    // Both changes are read back straight from the old catalogue after the switch.
    EXPECT_EQ(CatalogueRows::title(catalogue, id).toString(), QStringLiteral("直した"));
    EXPECT_EQ(
        storedRows(catalogue, QStringLiteral("select TITLE from PHOTODIARY order by SATUEIBI")),
        (QStringList{"直した", "書きかけ"}));
}

TEST_F(ConnectionTestTest, PendingWorkThatCannotBeStoredStopsTheTestWithNothingClosed)
{
    DataSet& photos = dm().IBDataSetPhotoDiary;
    photos.append(); // no shooting date: the post is refused
    session->field("TITLE")->setAsString(QStringLiteral("日付なし"));

    show();
    // Only the error gets an answer, so a login prompt would find none scripted.
    prompter.answerOk();
    testConnection(second.path());
    ASSERT_EQ(prompter.calls().size(), 2u) << "no login asked";
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::Error);
    // The text begins with pendingWorkFailure and a CRLF, and more text follows.
    EXPECT_TRUE(prompter.calls()[1].text.startsWith(ConnectionTest::pendingWorkFailure() + "\r\n"))
        << prompter.calls()[1].text.toStdString();
    EXPECT_TRUE(dm().IBDbPhotoDiary.isConnected());
    EXPECT_EQ(dm().IBDbPhotoDiary.databaseName(), catalogue.path());
    // The unposted row is still being inserted with its typed title, so the user can complete it.
    EXPECT_EQ(photos.state(), DataSet::State::Insert);
    EXPECT_EQ(session->field("TITLE")->asString(), QStringLiteral("日付なし"));
    // Every data set stays open on the old catalogue.
    for (DataSet* dataSet : dataSets())
        EXPECT_TRUE(dataSet->isActive());
}

} // namespace
