/*
 * Exercises SecurityService against the fixture's live server. The tests open the service with a
 * server name and a parameter list, then add, list, change and delete users. They check the
 * DatabaseError raised for a refusal, a wrong password or a missing host. The last test covers the
 * login handler, which can replace the credentials before the connection is made.
 */
#include "data/DatabaseError.h"
#include "tests/useradmin/WardenixFixture.h"

namespace {

using SecurityServiceTest = WardenixTest;

TEST_F(SecurityServiceTest, AddsListsChangesAndDeletesAUser)
{
    SecurityService service;
    // The server name takes the form host/port.
    service.setServerName(QStringLiteral("127.0.0.1/%1").arg(server.port));
    service.setParams(
        {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + server.sysdbaPassword});
    service.open();
    EXPECT_EQ(service.serviceName(), server.serviceManager());
    EXPECT_TRUE(service.displayUsers().contains(QStringLiteral("SYSDBA")));

    const QString name = uniqueUserName();
    // The user is added under the lower-case spelling but looked for and logged in as `name`; the
    // test expects both spellings to reach the same account.
    service.addUser(name.toLower(), QStringLiteral("first1"));
    const QStringList users = service.displayUsers();
    EXPECT_TRUE(users.contains(name)) << users.join(u',').toStdString();
    EXPECT_TRUE(canLogIn(name, QStringLiteral("first1")));

    service.modifyUser(name, QStringLiteral("second2"));
    EXPECT_FALSE(canLogIn(name, QStringLiteral("first1")));
    EXPECT_TRUE(canLogIn(name, QStringLiteral("second2")));

    service.deleteUser(name);
    EXPECT_FALSE(service.displayUsers().contains(name));
    EXPECT_FALSE(canLogIn(name, QStringLiteral("second2")));
}

TEST_F(SecurityServiceTest, RefusalsArriveWithTheServersMessage)
{
    SecurityService service;
    service.setServerName(QStringLiteral("127.0.0.1/%1").arg(server.port));
    service.setParams(
        {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + server.sysdbaPassword});
    service.open();
    const QString name = uniqueUserName();
    service.addUser(name, QStringLiteral("pw"));
    try {
        // A second account with the same name must throw, with the name in the server's message.
        service.addUser(name, QStringLiteral("pw"));
        FAIL() << "a second account of the same name was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(name)) << e.what();
    }
    service.deleteUser(name);
    try {
        // Deleting an account that is already gone must throw too.
        service.deleteUser(name);
        FAIL() << "deleting a missing account was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(SecurityServiceTest, AWrongPasswordAMissingServerAndNoConnectionAreErrors)
{
    SecurityService service;
    service.setServerName(QStringLiteral("127.0.0.1/%1").arg(server.port));
    service.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=wrong")});
    try {
        service.open();
        FAIL() << "a wrong password was accepted";
    } catch (const DatabaseError& e) {
        // A bad password is reported as a connection error, and it leaves the service inactive so
        // that listing users throws.
        EXPECT_EQ(e.category(), DatabaseError::Category::Connection) << e.what();
    }
    EXPECT_FALSE(service.isActive());
    EXPECT_THROW(service.displayUsers(), DatabaseError);

    // Over TCP/IP a service manager needs a host; none is not a local engine.
    service.setServerName({});
    service.setParams(
        {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + server.sysdbaPassword});
    EXPECT_THROW(service.open(), DatabaseError);
    EXPECT_FALSE(service.isActive());
}

TEST_F(SecurityServiceTest, TheLoginPromptOffersTheParametersAndReplacesThem)
{
    SecurityService service;
    service.setServerName(QStringLiteral("127.0.0.1/%1").arg(server.port));
    service.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=offered")});
    // With the prompt switched on, open() calls the handler before connecting.
    service.setLoginPrompt(true);
    QStringList offered;
    service.setLoginHandler([&](const QString& serverName, QString& user, QString& password) {
        // Records what was offered: the server name, then the user and password from the current
        // params.
        offered << serverName << user << password;
        user = QStringLiteral("sysdba");
        password = server.sysdbaPassword;
        return true;
    });
    service.open();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("127.0.0.1/%1").arg(server.port),
                                    QStringLiteral("SYSDBA"), QStringLiteral("offered")}));
    // The handler's values replace the params.
    EXPECT_TRUE(service.params().contains(QStringLiteral("user_name=sysdba")));
    EXPECT_TRUE(service.params().contains(QStringLiteral("password=") + server.sysdbaPassword));
    service.close();

    // A handler that returns false makes open() throw and leaves the service closed.
    service.setLoginHandler([](const QString&, QString&, QString&) { return false; });
    EXPECT_THROW(service.open(), DatabaseError);
    EXPECT_FALSE(service.isActive());
}

} // namespace
