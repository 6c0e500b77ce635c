#pragma once

#include "catalogue/SettingsStore.h"
#include "data/Database.h"
#include "data/SecurityService.h"
#include "tests/support/TestServer.h"
#include "ui/ScriptedPrompter.h"
#include "useradmin/WardenixStart.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

// A prompter that also keeps what each login prompt offered as password.
class RecordingPrompter : public ScriptedPrompter
{
public:
    std::optional<LoginAnswer> login(const LoginRequest& request) override
    {
        offeredPasswords << request.password;
        return ScriptedPrompter::login(request);
    }
    QStringList offeredPasswords;
};

// Wardenix against the private test server: a fresh catalogue on it, the
// settings store of "Luxnote" (in the suite's temporary settings folder), a
// scripted prompter, and the accounts a test makes, deleted at its end.
class WardenixTest : public ::testing::Test
{
protected:
    WardenixTest();
    ~WardenixTest() override;
    void TearDown() override;

    // A user name no other test of the run uses, upper case.
    QString uniqueUserName();
    // Creates an account directly through the service manager.
    void createUser(const QString& name, const QString& password);
    // Marks an account made by the tool for deletion at the end.
    void forget(const QString& name) { m_users.insert(name.toUpper()); }
    QStringList serverUsers();

    // A fresh, empty database on the server (no catalogue tables).
    QString emptyDatabase();
    void storeDatabaseName(const QString& name);
    std::optional<QString> storedText(const QString& section, const QString& name);
    // Starts the tool on the stored catalogue, logging in as given.
    WardenixStart startAs(const QString& user, const QString& password);
    WardenixStart startAsSysdba()
    {
        return startAs(QStringLiteral("SYSDBA"), server.sysdbaPassword);
    }

    // Gives the user what the tool grants a new user, as SYSDBA.
    void grantCatalogue(const QString& user);
    // The catalogue attached as SYSDBA.
    std::unique_ptr<Database> openAsSysdba();
    // Table name to the privilege letters the user holds on it.
    std::map<QString, std::set<QChar>> grantsOf(const QString& user);
    // Whether the user can attach to the catalogue with this password.
    bool canLogIn(const QString& user, const QString& password);

    std::vector<PromptKind> promptKinds() const;

    TestServer server;
    QString catalogue;
    SettingsStore settings{QStringLiteral("Luxnote")};
    RecordingPrompter prompter;

private:
    SecurityService& admin();
    QString newDatabasePath();

    SecurityService m_admin;
    std::set<QString> m_users;
};
