/*
 * Tests attaching to a catalogue on the private test server through its connection string. Each
 * test creates its own catalogue, with a UUID as its file name. One test supplies the password
 * only through the login handler: the right one opens, and a wrong one fails with a Connection
 * error. The other test ends an attachment from a second connection through MON$ATTACHMENTS. The
 * dropped connection must then close without throwing, lose its pending transaction and open
 * again.
 */
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/TestServer.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace {

// A new catalogue on the private server; its connection string.
QString newCatalogue(const TestServer& server)
{
    const QString path = server.root + QStringLiteral("/data/") +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    const QString name = server.connectionString(path);
    // Created at the default version, with no records.
    CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});
    return name;
}

TEST(RemoteCatalogue, AttachesWithTheRightPasswordAndIsRefusedWithAWrongOne)
{
    const TestServer server = TestServer::get();
    const QString name = newCatalogue(server);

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
        // The parameters carry no password, so it can come only from the login handler.
        db.setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=sysdba")});
        db.setLoginPrompt(true);
        // The handler ignores the first two arguments and sets only the password, from the current
        // case.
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
                // A refused password must come out as a Connection error and leave the database
                // unconnected.
                EXPECT_EQ(e.category(), DatabaseError::Category::Connection) << e.what();
                EXPECT_FALSE(db.isConnected());
            }
        }
    }
}

// The server drops an attachment (a restart, a network cut, an administrator):
// closing it is no error, and the next open works at once.
TEST(RemoteCatalogue, ADroppedAttachmentClosesQuietlyAndOpensAgain)
{
    const TestServer server = TestServer::get();
    const QString name = newCatalogue(server);
    const QStringList params{QStringLiteral("lc_ctype=UNICODE_FSS"),
                             QStringLiteral("user_name=SYSDBA"),
                             QStringLiteral("password=") + server.sysdbaPassword};
    // Reads the server's number for this attachment. It returns the value as a QVariant that binds
    // to :ID as it stands.
    auto attachmentId = [](Database& db) {
        Transaction tr(db);
        SqlStatement st(db, tr);
        st.setSql(QStringLiteral("select current_connection from rdb$database"));
        st.execute();
        st.next();
        const QVariant id = st.field(0);
        st.close();
        tr.commit();
        return id;
    };

    Database victim;
    victim.setDatabaseName(name);
    victim.setParams(params);
    victim.open();
    Transaction pending(victim);
    // Started but never committed, so a transaction is open when the attachment is dropped.
    pending.start(); // work in flight when the connection goes
    {
        Database admin;
        admin.setDatabaseName(name);
        admin.setParams(params);
        admin.open();
        Transaction tr(admin);
        SqlStatement kill(admin, tr);
        // Deleting an attachment's row in MON$ATTACHMENTS makes the server end that attachment.
        kill.setSql(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID"));
        // Evaluated on the victim's connection before the kill runs, while it is still attached.
        kill.setParam(QStringLiteral("ID"), attachmentId(victim));
        kill.execute();
        tr.commit();
    }
    // Closing a connection the server already dropped must not throw, and it must end the pending
    // transaction.
    EXPECT_NO_THROW(victim.close());
    EXPECT_FALSE(victim.isConnected());
    EXPECT_FALSE(pending.inTransaction());
    // Opens at once with the same name and parameters; the query shows that the new attachment
    // works.
    victim.open();
    EXPECT_TRUE(attachmentId(victim).isValid());
}

} // namespace
