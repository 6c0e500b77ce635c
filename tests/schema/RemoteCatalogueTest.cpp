#include "data/Database.h"
#include "data/DatabaseError.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/TestServer.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

TEST(RemoteCatalogue, AttachesWithTheRightPasswordAndIsRefusedWithAWrongOne)
{
    const TestServer server = TestServer::get();
    const QString path = server.root + QStringLiteral("/data/") +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    const QString name = server.connectionString(path);
    CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});

    struct Case
    {
        QString password;
        bool accepted;
    };
    for (const Case& c :
         {Case{server.sysdbaPassword, true}, Case{QStringLiteral("wrong"), false}}) {
        SCOPED_TRACE(c.password.toStdString());
        Database db;
        db.setDatabaseName(name);
        db.setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=sysdba")});
        db.setLoginPrompt(true);
        db.setLoginHandler([&c](const QString&, QString&, QString& password) {
            password = c.password;
            return true;
        });
        if (c.accepted) {
            db.open();
            EXPECT_TRUE(db.isConnected());
        } else {
            try {
                db.open();
                FAIL() << "a wrong password was accepted";
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.category(), DatabaseError::Category::Connection) << e.what();
                EXPECT_FALSE(db.isConnected());
            }
        }
    }
}

} // namespace
