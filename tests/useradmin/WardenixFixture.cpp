/*
 * Sets up each test: it clears the main program's native settings, creates a fresh catalogue
 * database on the test server, and records every user name it hands out or creates. The destructor
 * deletes those names through a SYSDBA service connection that admin() opens on first use. Other
 * helpers read server state without going through the tool: grants from RDB$USER_PRIVILEGES,
 * logins by attaching, and accounts through the service. startAs queues the login answer before
 * WardenixStart::run, because the tool asks for it on start.
 */
#include "tests/useradmin/WardenixFixture.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/OwnTransaction.h"
#include "useradmin/NewUserGrants.h"

#include <QSettings>
#include <QUuid>

WardenixTest::WardenixTest() : server(TestServer::get())
{
    // Every test starts from an empty store of the main program.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavrin"),
              QStringLiteral("LuxnoteV3/Luxnote"))
        .clear();
    catalogue = server.connectionString(newDatabasePath());
    CatalogueCreator::create({catalogue, QStringLiteral("SYSDBA"), server.sysdbaPassword});
}

WardenixTest::~WardenixTest()
{
    // Each deletion failure is swallowed, so one account that is already gone does not stop the
    // others from being removed.
    for (const QString& name : m_users) {
        try {
            admin().deleteUser(name);
        } catch (const DatabaseError&) {
            // Deleted by the test itself, or never created.
        }
    }
}

void WardenixTest::TearDown()
{
    // Fails the test when the prompter is not finished, printing the shown texts and the failures
    // joined by '|'.
    EXPECT_TRUE(prompter.finished()) << prompter.texts().join(u'|').toStdString() << " / "
                                     << prompter.failures().join(u'|').toStdString();
}

QString WardenixTest::newDatabasePath()
{
    return server.root + QStringLiteral("/data/") + QUuid::createUuid().toString(QUuid::Id128) +
           QStringLiteral(".fdb");
}

QString WardenixTest::uniqueUserName()
{
    // "WX" plus the first 12 of the UUID's 32 hex digits, upper-cased: 14 characters that start
    // with a letter and fit the add page's 31-character cap.
    const QString name =
        QStringLiteral("WX") + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
    // Recorded before anything is created, so accounts the tool is expected to make are cleaned up
    // too.
    forget(name);
    return name;
}

SecurityService& WardenixTest::admin()
{
    // Attaches the service once; later calls reuse the open connection.
    if (!m_admin.isActive()) {
        m_admin.setServerName(QStringLiteral("127.0.0.1/%1").arg(server.port));
        m_admin.setParams({QStringLiteral("user_name=SYSDBA"),
                           QStringLiteral("password=") + server.sysdbaPassword});
        m_admin.open();
    }
    return m_admin;
}

void WardenixTest::createUser(const QString& name, const QString& password)
{
    forget(name);
    admin().addUser(name, password);
}

QStringList WardenixTest::serverUsers()
{
    return admin().displayUsers();
}

QString WardenixTest::emptyDatabase()
{
    const QString name = server.connectionString(newDatabasePath());
    Database::create(name, {QStringLiteral("user_name=SYSDBA"),
                            QStringLiteral("password=") + server.sysdbaPassword});
    return name;
}

void WardenixTest::storeDatabaseName(const QString& name)
{
    auto session = settings.open();
    session->setText(QStringLiteral("Database"), QStringLiteral("Databasename"), name);
    session->close();
}

std::optional<QString> WardenixTest::storedText(const QString& section, const QString& name)
{
    auto session = settings.open();
    return session->text(section, name);
}

WardenixStart WardenixTest::startAs(const QString& user, const QString& password)
{
    prompter.answerLogin(user, password);
    return WardenixStart::run(settings, prompter);
}

std::unique_ptr<Database> WardenixTest::openAsSysdba()
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(catalogue);
    db->setParams({QStringLiteral("user_name=SYSDBA"),
                   QStringLiteral("password=") + server.sysdbaPassword,
                   QStringLiteral("lc_ctype=UNICODE_FSS")});
    db->open();
    return db;
}

void WardenixTest::grantCatalogue(const QString& user)
{
    runInOwnTransaction(*openAsSysdba(), NewUserGrants::statements(user));
}

std::map<QString, std::set<QChar>> WardenixTest::grantsOf(const QString& user)
{
    const auto db = openAsSysdba();
    Transaction tr(*db);
    tr.start();
    SqlStatement sql(*db, tr);
    sql.setSql(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) AS T, RDB$PRIVILEGE AS P "
                       "FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :U AND RDB$USER_TYPE = 8"));
    sql.setParam(QStringLiteral("U"), user);
    sql.execute();
    std::map<QString, std::set<QChar>> grants;
    // Each row adds one privilege letter under its object. The field is trimmed and its first
    // character taken, since the column is padded.
    while (sql.next())
        grants[sql.field(QStringLiteral("T")).toString()].insert(
            sql.field(QStringLiteral("P")).toString().trimmed().at(0));
    sql.close();
    // Committed so the read leaves no transaction open on the server.
    tr.commit();
    return grants;
}

bool WardenixTest::canLogIn(const QString& user, const QString& password)
{
    Database db;
    db.setDatabaseName(catalogue);
    db.setParams({QStringLiteral("user_name=") + user, QStringLiteral("password=") + password,
                  QStringLiteral("lc_ctype=UNICODE_FSS")});
    // Any DatabaseError on attach counts as a refused login.
    try {
        db.open();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

std::vector<PromptKind> WardenixTest::promptKinds() const
{
    std::vector<PromptKind> kinds;
    for (const auto& call : prompter.calls())
        kinds.push_back(call.kind);
    return kinds;
}
