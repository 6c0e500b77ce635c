// A list save on a server catalogue whose connection is cut halfway, after
// the old rows are deleted and before the new ones are in: the catalogue
// keeps the old list whole.
#include "schema/CatalogueCreator.h"
#include "settings/TFormSettei.h"
#include "tests/settings/SetteiFixture.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TestServer.h"

#include <QUuid>

namespace {

TEST(ListSaveServer, ALostConnectionHalfwayLeavesTheOldListWhole)
{
    // Needs a running server. Each run makes a new catalogue named by a fresh UUID, so runs share
    // no data.
    const TestServer server = TestServer::get();
    const QString path = server.root + QStringLiteral("/data/") +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    const QString name = server.connectionString(path);
    CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});
    // Each call opens a separate SYSDBA connection, apart from the program's, so its work does not
    // depend on the attachment that is later cut.
    auto admin = [&] {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(name);
        db->setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA"),
                       QStringLiteral("password=") + server.sysdbaPassword});
        db->open();
        return db;
    };
    // Two themes committed before the program starts. This is the list that must survive.
    runInOwnTransaction(*admin(),
                        {QStringLiteral("insert into THEME (DISPORDER, THEME) values (0, '風景')"),
                         QStringLiteral("insert into THEME (DISPORDER, THEME) values (1, '花')")});

    ScriptedPrompter prompter;
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto session = store.open();
        // The program finds the catalogue through the stored database name.
        session->writeString(SettingsKeys::databaseName(), name);
        session->close();
    }
    // Answers the login the data module asks for on creation.
    prompter.answerLogin(QStringLiteral("SYSDBA"), server.sysdbaPassword);
    TDTMPhotoDiary dm(store, prompter, dir.path());
    dm.DataModuleCreate();
    ASSERT_TRUE(dm.IBDbPhotoDiary.isConnected());
    int destWidth = 1024;
    TFormSettei window(dm, destWidth);
    window.show();
    QTabBar* bar = window.cxPageControlSettei->tabBar();
    // Tab index 2 is the theme page, as the next line checks.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    ASSERT_EQ(window.cxPageControlSettei->currentWidget(), window.cxTabSTheme);
    QTest::mouseClick(window.BitBtnThemeAppend, Qt::LeftButton);
    typeText(window.StringGridTheme->indexWidget(window.StringGridTheme->currentIndex()),
             QStringLiteral("鉄道"));

    QVariant attachment;
    {
        // Reads the server's id for the program's own attachment, through the program's connection
        // and transaction.
        SqlStatement st(dm.IBDbPhotoDiary, dm.IBTranPhotoDiary);
        st.setSql(QStringLiteral("select current_connection from rdb$database"));
        st.execute();
        ASSERT_TRUE(st.next());
        attachment = st.field(0);
        st.close();
    }
    // The server drops the attachment once the last old row is deleted.
    QObject::connect(&dm.IBTableTheme, &DataSet::afterDelete, [&] {
        if (!dm.IBTableTheme.isEmpty())
            return;
        // Deleting the attachment's MON$ATTACHMENTS row makes the server cut that connection.
        runInOwnTransaction(
            *admin(), QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"),
            {{QStringLiteral("ID"), attachment}});
    });
    // Answers the error prompt the cut save shows.
    prompter.answerOk();
    QTest::mouseClick(window.BitBtnOK, Qt::LeftButton);

    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[1].kind, PromptKind::Error);
    EXPECT_TRUE(prompter.calls()[1].text.startsWith(TFormSettei::listSaveFailure()));
    EXPECT_TRUE(window.IsChanged) << "the edits wait to be saved again";

    // Reads the list over a fresh connection, because the program's connection was cut.
    auto db = admin();
    Transaction tr(*db);
    SqlStatement st(*db, tr);
    st.setSql(QStringLiteral("select THEME from THEME order by DISPORDER"));
    st.execute();
    QStringList themes;
    while (st.next())
        themes << st.field(0).toString();
    st.close();
    tr.commit();
    // The deletions were never committed, so both old themes remain and the new one is absent.
    EXPECT_EQ(themes, (QStringList{"風景", "花"}));
    window.hide();
}

} // namespace
