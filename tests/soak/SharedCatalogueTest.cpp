// Several users on one catalogue of the private server, each a separate
// catalogue_client process: a client killed in the middle of its posts
// leaves a valid catalogue with whole records only, and six clients working
// at once are each told the truth about their changes.
#include "ClientRun.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <cstdio>
#include <gtest/gtest.h>
#include <signal.h>

namespace {

class SharedCatalogueTest : public testing::Test
{
protected:
    TestServer server = TestServer::get();
    QString path = server.root + QStringLiteral("/data/") +
                   QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    QString name = server.connectionString(path);
    QTemporaryDir journals;
    // Users live in the server's one security database, which suites running
    // at the same time share: each test names its own.
    QString tag = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
    QString user(const char* base) const { return QLatin1String(base) + u'_' + tag; }

    void SetUp() override
    {
        CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword});
    }
    // The clients' journals of a failed run are kept for a look afterwards.
    void TearDown() override
    {
        if (!HasFailure())
            return;
        journals.setAutoRemove(false);
        std::printf("journals kept in %s\n", qPrintable(journals.path()));
    }

    std::unique_ptr<Database> admin()
    {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(name);
        db->setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA"),
                       QStringLiteral("password=") + server.sysdbaPassword});
        db->open();
        return db;
    }
    void execute(const QStringList& statements) { runInOwnTransaction(*admin(), statements); }
    // A user of the server with every right on the catalogue.
    void addUser(const QString& user)
    {
        execute({QStringLiteral("create or alter user %1 password 'pw%1'").arg(user)});
        QStringList grants;
        for (const char* table : {"PHOTODIARY", "THEME", "SATUEISHA", "KEYWORD"})
            grants << QStringLiteral("grant all on %1 to %2").arg(QLatin1String(table), user);
        grants << QStringLiteral("grant usage on sequence GEN_PHOTODIARY_ID to %1").arg(user);
        execute(grants);
    }
    QString password(const QString& user) const
    {
        return user == QStringLiteral("SYSDBA") ? server.sysdbaPassword
                                                : QStringLiteral("pw") + user;
    }
    std::unique_ptr<ClientRun> start(const QString& user, const QStringList& args)
    {
        return std::make_unique<ClientRun>(
            name, user, password(user), journals.filePath(user + QStringLiteral(".jsonl")), args);
    }
    // The catalogue as another user sees it: id -> column values.
    QMap<int, QMap<QString, QVariant>> records()
    {
        auto db = admin();
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        // Text blobs cast to text: a blob column reads as its id.
        st.setSql(
            QStringLiteral("select TOUROKUID, REGISTRANT, TITLE, cast(BIKOU as varchar(8000)) "
                           "as BIKOU, cast(SATUEIYOUSI as varchar(8000)) as SATUEIYOUSI, "
                           "octet_length(GAZOU) as BYTES from PHOTODIARY"));
        st.execute();
        QMap<int, QMap<QString, QVariant>> out;
        while (st.next())
            for (const char* column : {"REGISTRANT", "TITLE", "BIKOU", "SATUEIYOUSI", "BYTES"})
                out[st.field(QStringLiteral("TOUROKUID")).toInt()][QLatin1String(column)] =
                    st.field(QLatin1String(column));
        st.close();
        tr.commit();
        return out;
    }
    // Ends what the server still holds of `user`'s attachments, as an
    // administrator does for a client that died: a killed client's is ended
    // only when the server notices the broken connection, which under load
    // can take longer than a test, and until then it holds the tables the
    // validation locks. True once none is left within the time.
    bool endAttachmentsOf(const QString& user, int ms)
    {
        auto db = admin();
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            Transaction tr(*db);
            SqlStatement st(*db, tr);
            st.setSql(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$USER = :U"));
            st.setParam(QStringLiteral("U"), user);
            st.execute();
            const int held = st.next() ? st.field(0).toInt() : -1;
            st.close();
            if (held > 0) {
                SqlStatement end(*db, tr);
                end.setSql(QStringLiteral("delete from MON$ATTACHMENTS where MON$USER = :U"));
                end.setParam(QStringLiteral("U"), user);
                end.execute();
            }
            tr.commit();
            if (held == 0)
                return true;
            if (waited.elapsed() > ms)
                return false;
            QThread::msleep(50);
        }
    }
    // What the server's online validation says; empty when it found nothing wrong.
    QString validationErrors()
    {
        QProcess validate;
        validate.start(QStringLiteral("fbsvcmgr"),
                       {server.serviceManager(), QStringLiteral("user"), QStringLiteral("SYSDBA"),
                        QStringLiteral("password"), server.sysdbaPassword,
                        QStringLiteral("action_validate"), QStringLiteral("dbname"), path});
        if (!validate.waitForFinished(60000))
            return QStringLiteral("validation did not finish");
        const QString output = QString::fromLocal8Bit(validate.readAllStandardOutput() +
                                                      validate.readAllStandardError());
        if (validate.exitCode() != 0 || !output.contains(QStringLiteral("Validation finished")))
            return output;
        QStringList errors;
        for (const QString& line : output.split(u'\n'))
            if (line.contains(QStringLiteral("error"), Qt::CaseInsensitive) ||
                line.contains(QStringLiteral("warning"), Qt::CaseInsensitive))
                errors << line;
        return errors.join(u'\n');
    }
};

TEST_F(SharedCatalogueTest, AClientKilledInTheMiddleOfItsPostsLeavesWholeRecordsOnly)
{
    const QString taro = user("TARO");
    addUser(taro);
    QRandomGenerator random(20261213);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto client = start(taro, {QStringLiteral("--posts-only")});
        ASSERT_TRUE(client->process().waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        while (client->entries().size() < size_t(3 + 4 * round) && waited.elapsed() < 60000)
            QThread::msleep(5);
        // Somewhere inside the next post: its blobs are being written.
        QThread::msleep(random.bounded(25u));
        ::kill(pid_t(client->process().processId()), SIGKILL);
        ASSERT_TRUE(client->process().waitForFinished(10000));
        EXPECT_EQ(client->process().exitStatus(), QProcess::CrashExit);
    }
    ASSERT_TRUE(endAttachmentsOf(taro, 30000)) << "the server still holds a killed client";
    EXPECT_EQ(validationErrors().toStdString(), std::string());

    const auto stored = records();
    // Every record another user sees is whole, and each post the client was
    // told had been stored is there.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QString title = it->value(QStringLiteral("TITLE")).toString();
        EXPECT_TRUE(title.startsWith(taro + u':')) << it.key();
        EXPECT_EQ(it->value(QStringLiteral("SATUEIYOUSI")).toString(), title.repeated(40));
        EXPECT_GE(it->value(QStringLiteral("BYTES")).toInt(), 64 * 1024);
    }
    auto client = start(
        taro, {QStringLiteral("--posts-only"), QStringLiteral("--posts"), QStringLiteral("1")});
    ASSERT_TRUE(client->process().waitForFinished(60000));
    int told = 0;
    for (const QJsonObject& entry : client->entries()) {
        if (entry.value(QStringLiteral("outcome")).toString() != QStringLiteral("stored"))
            continue;
        ++told;
        const int id = entry.value(QStringLiteral("id")).toInt();
        ASSERT_TRUE(stored.contains(id) || entry == client->entries().back()) << id;
    }
    EXPECT_GE(told, 11 + 1); // the journal is shared by the rounds and the last client
}

struct Tally
{
    int operations = 0;
    int stored = 0;
    int conflicts = 0;
    int refusals = 0;
    double slowestMs = 0;
};

TEST_F(SharedCatalogueTest, SixUsersAtOnceAreEachToldTheTruth)
{
    const QStringList users{QStringLiteral("SYSDBA"),
                            user("TARO"),
                            user("HANAKO"),
                            user("JIRO"),
                            user("YUKI"),
                            user("KEN")};
    for (const QString& user : users.mid(1))
        addUser(user);
    const double seconds = qEnvironmentVariableIsSet("LUXNOTE_SOAK_SECONDS")
                               ? qEnvironmentVariable("LUXNOTE_SOAK_SECONDS").toDouble()
                               : 8.0;
    std::vector<std::unique_ptr<ClientRun>> clients;
    int seed = 1;
    for (const QString& user : users)
        clients.push_back(start(user, {QStringLiteral("--seconds"), QString::number(seconds),
                                       QStringLiteral("--seed"), QString::number(seed++)}));
    for (auto& client : clients) {
        ASSERT_TRUE(client->process().waitForFinished(int(seconds * 1000) + 120000));
        EXPECT_EQ(client->process().exitStatus(), QProcess::NormalExit)
            << client->user().toStdString();
        EXPECT_EQ(client->process().exitCode(), 0) << client->user().toStdString();
    }

    // What each client was last told it stored, per record and column.
    QMap<int, QMap<QString, QString>> expected;
    QSet<int> deleted;
    Tally tally;
    for (auto& client : clients) {
        for (const QJsonObject& entry : client->entries()) {
            const QString op = entry.value(QStringLiteral("op")).toString();
            if (op == QStringLiteral("timing")) {
                tally.slowestMs =
                    std::max(tally.slowestMs, entry.value(QStringLiteral("ms")).toDouble());
                continue;
            }
            ++tally.operations;
            const QString outcome = entry.value(QStringLiteral("outcome")).toString();
            const int id = entry.value(QStringLiteral("id")).toInt();
            if (outcome == QStringLiteral("conflict")) {
                ++tally.conflicts;
                continue;
            }
            if (outcome == QStringLiteral("refused")) {
                ++tally.refusals;
                EXPECT_EQ(op, QStringLiteral("other")) << client->user().toStdString();
                continue;
            }
            ASSERT_EQ(outcome, QStringLiteral("stored"))
                << client->user().toStdString() << " " << op.toStdString();
            ++tally.stored;
            if (op == QStringLiteral("delete"))
                deleted << id;
            for (const char* column : {"TITLE", "BIKOU"})
                if (entry.contains(QLatin1String(column)))
                    expected[id][QLatin1String(column)] =
                        entry.value(QLatin1String(column)).toString();
        }
    }
    const auto stored = records();
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (deleted.contains(it.key())) {
            EXPECT_FALSE(stored.contains(it.key())) << it.key();
            continue;
        }
        ASSERT_TRUE(stored.contains(it.key())) << it.key();
        for (auto column = it->begin(); column != it->end(); ++column)
            EXPECT_EQ(stored[it.key()].value(column.key()).toString(), column.value())
                << it.key() << " " << column.key().toStdString();
    }
    EXPECT_EQ(validationErrors().toStdString(), std::string());
    // Transactions never wait for locks: a busy record is a conflict at once.
    EXPECT_LT(tally.slowestMs, 5000.0);
    std::printf("%d clients, %.0f s: %d operations (%.1f/s), %d stored, %d conflicts, %d "
                "ownership refusals, slowest %.0f ms\n",
                int(clients.size()), seconds, tally.operations, tally.operations / seconds,
                tally.stored, tally.conflicts, tally.refusals, tally.slowestMs);
}

} // namespace
