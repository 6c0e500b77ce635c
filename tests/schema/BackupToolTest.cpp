// luxnote-catalogue's --backup, --verify, --restore and --check, run as a
// club's administrator runs them (the password in ISC_PASSWORD), on
// catalogues of the private server while members post.

#include "backup/BackupDigest.h"
#include "catalogue/CatalogueVersion.h"
#include "data/BlobIo.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "imaging/JpegEncoder.h"
#include "schema/CatalogueCreator.h"
#include "schema/DemoCatalogue.h"
#include "tests/support/TestServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The outcome of one tool run: its exit code and its standard output and error, decoded as UTF-8.
// exitCode stays -1 when run() gave up on a tool that did not finish, so every check for 0 or 1
// then fails as well.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Fixture for every backup-tool test. It reaches the private server through TestServer and gives
// each test a fresh folder under the server's data directory for its scratch databases. Backup
// files go in a local QTemporaryDir (files). The helpers create, open and write catalogues as
// SYSDBA with the server's password. run() starts the binary named by LUXNOTE_CATALOGUE_TOOL and
// returns what it printed.
class BackupTool : public ::testing::Test
{
protected:
    // The folder's name is a fresh UUID, so tests that run at the same time on one server never
    // share it. A failed check here is reported, but the test still goes on.
    BackupTool()
        : server(TestServer::get()), folder(server.root + QStringLiteral("/data/") +
                                            QUuid::createUuid().toString(QUuid::Id128))
    {
        EXPECT_TRUE(files.isValid());
        EXPECT_TRUE(QDir().mkpath(folder));
    }

    // A database name on the server that nothing uses yet, in this test's own
    // folder: the tests running beside it on the same server leave their
    // scratch databases in folders of their own.
    QString newName() const
    {
        // For a folder ".../data/F", the path becomes ".../data/F/<uuid>.fdb". connectionString
        // then turns it into the name that clients attach by, so two calls never give the same
        // database.
        return server.connectionString(folder + u'/' + QUuid::createUuid().toString(QUuid::Id128) +
                                       QStringLiteral(".fdb"));
    }
    // Creates the catalogue at the given schema version as SYSDBA. When demo is set, it also fills
    // the catalogue with the demo records through a connection that closes before the name is
    // returned. The posting test asks for an empty catalogue, so that every record in it is one a
    // poster made.
    QString newCatalogue(bool demo = true, int version = CatalogueVersion::kNewest) const
    {
        const QString name = newName();
        CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword}, version);
        if (demo) {
            const auto db = open(name);
            DemoCatalogue::fill(*db);
        }
        return name;
    }
    // Attaches as SYSDBA with the UNICODE_FSS character set. The caller owns the connection, and
    // it stays open as long as the returned pointer lives. exists() relies on a failed attach
    // coming out of open() as a DatabaseError.
    std::unique_ptr<Database> open(const QString& name) const
    {
        auto db = std::make_unique<Database>();
        db->setDatabaseName(name);
        db->setParams(params());
        db->open();
        return db;
    }
    QStringList params() const
    {
        return {QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA"),
                QStringLiteral("password=") + server.sysdbaPassword};
    }
    // Tests for the database by attaching and dropping the connection at once. Only a
    // cannot-open-file error counts as absent. Any other DatabaseError also returns false, but it
    // fails the test. Other exception types pass through to the caller.
    bool exists(const QString& name) const
    {
        try {
            open(name);
            return true;
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.cannotOpenFile()) << e.what();
            return false;
        }
    }
    // Runs one statement on a connection and transaction of its own and commits it. value binds
    // :VALUE only when it is valid. The default, invalid QVariant leaves the statement without a
    // bound parameter.
    void execute(const QString& name, const QString& sql, const QVariant& value = {}) const
    {
        const auto db = open(name);
        Transaction tr(*db);
        tr.start();
        SqlStatement st(*db, tr);
        st.setSql(sql);
        if (value.isValid())
            st.setParam(QStringLiteral("VALUE"), value);
        st.execute();
        st.close();
        tr.commit();
    }
    // Scratch databases of a read-back left on the server's disk.
    QStringList leftScratch() const
    {
        // Hidden files named .luxnote-verify-* in this test's folder. The tests expect the list to
        // be empty after every backup and verify, so a read-back that leaves its scratch database
        // on disk shows up here.
        return QDir(folder).entryList({QStringLiteral(".luxnote-verify-*")},
                                      QDir::Files | QDir::Hidden);
    }

    // SYSDBA's password reaches the tool only through ISC_PASSWORD in its environment, never on
    // its command line.
    ToolRun run(const QStringList& arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_PASSWORD"), server.sysdbaPassword);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(LUXNOTE_CATALOGUE_TOOL), arguments);
        // The wait is 180000 ms, three minutes. A tool still running then is killed and reaped,
        // the test fails, and an empty ToolRun comes back with exit code -1.
        if (!tool.waitForFinished(180000)) {
            tool.kill();
            tool.waitForFinished();
            ADD_FAILURE() << "luxnote-catalogue did not finish";
            return {};
        }
        // Both streams are read only after the process has ended, so the result holds everything
        // the tool printed.
        const ToolRun result{tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
                             QString::fromUtf8(tool.readAllStandardError())};
        // The password goes to the server only.
        EXPECT_FALSE(result.out.contains(server.sysdbaPassword) ||
                     result.err.contains(server.sysdbaPassword));
        return result;
    }
    // A verified backup of the catalogue; its file.
    QString backUp(const QString& catalogue, const QString& file)
    {
        const ToolRun backup = run({QStringLiteral("--backup"), catalogue, file});
        EXPECT_EQ(backup.exitCode, 0) << backup.err.toStdString();
        return file;
    }

    // A copy of the server's description, held for the fixture's lifetime; folder and every helper
    // build on its root, connection string and password.
    TestServer server;
    QString folder; // on the server, this test's own
    // Removed with everything in it when the fixture is destroyed; the constructor checks that it
    // was made.
    QTemporaryDir files;
};

// The picture a poster stores with record `id`: a JPEG of its own.
QByteArray pictureFor(qint64 id)
{
    // The bytes depend on id, so each record gets a different JPEG. The restore check can then
    // encode the picture again and compare blobs. For id 1, byte 0 is (0 + 31) % 251 = 31 and byte
    // 1 is (7 + 31) % 251 = 38. The comparison needs the encoder to give the same bytes for the
    // same bitmap and quality 85.
    Bitmap24 bitmap(48, 32);
    for (qsizetype i = 0; i < bitmap.byteCount(); ++i)
        bitmap.bits()[i] = static_cast<uint8_t>((i * 7 + id * 31) % 251);
    return JpegEncoder::encode(bitmap, 85);
}

// A member posting photos on a connection of its own, one record a
// transaction; it keeps the number of every record whose commit returned.
class Poster
{
public:
    // The thread starts in the member initializer, so posting begins as soon as the Poster is
    // built. m_thread is declared last, so m_stop, the mutex, the set and the failure text already
    // exist when its lambda first runs.
    Poster(const QString& catalogue, const QStringList& params)
        : m_thread([this, catalogue, params] { post(catalogue, params); })
    {
    }
    // Stops and joins on destruction, so a Poster that leaves scope early never leaves a thread
    // running on freed members. An ASSERT that ends the test early is one such case.
    ~Poster() { stop(); }

    // The loop sees the flag only between records, so the thread finishes the record it is on
    // before it ends. A second call finds the thread no longer joinable and returns at once.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Returns a copy made under the lock, so the caller can merge or compare it while the thread
    // goes on inserting.
    std::set<qint64> committed() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_committed;
    }
    QString failure() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }

private:
    // Each pass draws the next number from GEN_PHOTODIARY_ID and inserts one record under that
    // number. The record's title names the number, and its picture comes from pictureFor(id). Only
    // after the commit returns is the number added to m_committed. Any std::exception ends the
    // loop and leaves its text for failure(), which the test polls.
    void post(const QString& catalogue, const QStringList& params)
    {
        try {
            Database db;
            db.setDatabaseName(catalogue);
            db.setParams(params);
            db.open();
            while (!m_stop) {
                Transaction tr(db);
                tr.start();
                SqlStatement st(db, tr);
                // Generator increments are not undone by a rollback. The two posters therefore
                // never draw the same number, even though each uses its own transactions.
                st.setSql(QStringLiteral("select gen_id(GEN_PHOTODIARY_ID, 1) from RDB$DATABASE"));
                st.execute();
                st.next();
                const qint64 id = st.field(0).toLongLong();
                st.close();
                st.setSql(QStringLiteral(
                    "insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE, GAZOU, REGISTRANT) "
                    "values (:ID, :SHOT, :TITLE, :PICTURE, 'SYSDBA')"));
                st.setParam(QStringLiteral("ID"), id);
                st.setParam(QStringLiteral("SHOT"), QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
                st.setParam(QStringLiteral("TITLE"), QStringLiteral("posted %1").arg(id));
                st.setParam(QStringLiteral("PICTURE"), pictureFor(id));
                st.execute();
                st.close();
                tr.commit();
                // The lock is taken after the commit, so a number is published only once the
                // database holds its record.
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_committed.insert(id);
            }
            db.close();
        } catch (const std::exception& e) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_failure = QString::fromUtf8(e.what());
        }
    }

    // Set by stop() on the test's thread and read by the posting loop on the other thread, so it
    // is atomic rather than guarded by the mutex.
    std::atomic<bool> m_stop{false};
    // mutable, so the const getters can lock it.
    mutable std::mutex m_mutex;
    std::set<qint64> m_committed;
    QString m_failure;
    std::thread m_thread;
};

// Two posters write while --backup runs. The test checks that the tool leaves a .fbk file, a
// .sha256 digest beside it and no scratch database, and that it says Verified. A restore of that
// file must pass the check at the newest version. Every restored record must be one that was
// committed, with its title and picture whole. Every record committed before the backup began must
// be there.
TEST_F(BackupTool, ABackupTakenWhileMembersPostRestoresWholeRecordsAndEveryEarlierOne)
{
    // Without demo records, every PHOTODIARY row comes from a poster, so every restored number can
    // be checked against the posters' sets.
    const QString catalogue = newCatalogue(false);
    Poster first(catalogue, params());
    Poster second(catalogue, params());
    auto committed = [&] {
        std::set<qint64> ids = first.committed();
        ids.merge(second.committed());
        return ids;
    };
    // Waits until each poster has at least ten commits, polling every 20 ms. A poster that fails
    // ends the test at once instead of leaving this loop to wait for ever.
    while (first.committed().size() < 10 || second.committed().size() < 10) {
        ASSERT_TRUE(first.failure().isEmpty() && second.failure().isEmpty())
            << first.failure().toStdString() << second.failure().toStdString();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::set<qint64> before = committed();
    // The tool gets the folder, not a file name, and chooses the name itself; the listing below
    // checks what it chose.
    const ToolRun backup = run({QStringLiteral("--backup"), catalogue, files.path()});
    // Read after the tool returns, while both posters still run. A set larger than before shows
    // that commits went on during the backup.
    const std::set<qint64> during = committed();
    first.stop();
    second.stop();
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    EXPECT_TRUE(first.failure().isEmpty() && second.failure().isEmpty())
        << first.failure().toStdString() << second.failure().toStdString();
    // The members went on posting while it ran.
    EXPECT_GT(during.size(), before.size());
    // Taken after both threads have joined, so it holds every number whose commit returned. Any
    // record in the backup must be among these.
    const std::set<qint64> all = committed();

    // The file in the folder carries the catalogue's name and the time.
    const QStringList made = QDir(files.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(made.size(), 2) << made.join(u' ').toStdString();
    EXPECT_TRUE(made[0].endsWith(QStringLiteral(".fbk")));
    EXPECT_EQ(made[1], made[0] + QStringLiteral(".sha256"));
    const QString file = files.filePath(made[0]);
    EXPECT_TRUE(backup.out.contains(file)) << backup.out.toStdString();
    EXPECT_TRUE(backup.out.contains(QStringLiteral("Verified"))) << backup.out.toStdString();
    EXPECT_TRUE(leftScratch().isEmpty()) << leftScratch().join(u' ').toStdString();

    // A fresh name, so the restore needs no --replace.
    const QString restored = newName();
    const ToolRun restore = run({QStringLiteral("--restore"), file, restored});
    ASSERT_EQ(restore.exitCode, 0) << restore.out.toStdString() << restore.err.toStdString();
    EXPECT_TRUE(restore.out.contains(QStringLiteral("Check: nothing wrong found")))
        << restore.out.toStdString();
    EXPECT_TRUE(
        restore.out.contains(QStringLiteral("catalogue version %1").arg(CatalogueVersion::kNewest)))
        << restore.out.toStdString();

    const auto db = open(restored);
    Transaction tr(*db);
    tr.start();
    SqlStatement st(*db, tr);
    st.setSql(QStringLiteral("select TOUROKUID, TITLE, GAZOU from PHOTODIARY"));
    st.execute();
    std::set<qint64> ids;
    while (st.next()) {
        const qint64 id = st.field(0).toLongLong();
        ids.insert(id);
        // A number outside all would be a record whose commit never returned to a poster.
        EXPECT_TRUE(all.count(id)) << "record " << id << " was never committed";
        EXPECT_EQ(st.field(1).toString(), QStringLiteral("posted %1").arg(id));
        // The stored picture is compared byte for byte with a freshly encoded one. A record
        // restored with a partial or foreign blob fails here.
        EXPECT_EQ(BlobIo::read(tr, st.field(2).value<BlobId>()), pictureFor(id)) << "record " << id;
    }
    st.close();
    tr.commit();
    // Every record committed before the backup started must have been restored.
    for (const qint64 id : before)
        EXPECT_TRUE(ids.count(id)) << "record " << id << ", committed before, is missing";
}

// A backup file that is not what was written is refused both by the read-back
// (--verify) and by a restore, before anything is restored from it.
TEST_F(BackupTool, ADamagedOrUnprovenBackupIsRefusedBeforeAnythingIsRestored)
{
    // A demo catalogue gives the backup real content, so halving or altering it changes the file.
    const QString catalogue = newCatalogue();
    const QString good = backUp(catalogue, files.filePath(QStringLiteral("good.fbk")));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = goodFile.readAll();
    // The good file's digest is written beside each damaged copy. The digest file then exists, and
    // only the content disagrees with it, except in the case that leaves it out.
    const QByteArray digest = BackupDigest::fileDigest(good);

    // name labels the trace and gives the file's name, damage writes that file and perhaps its
    // digest, and told is text both refusals must print on standard error.
    struct Case
    {
        const char* name;
        std::function<void(const QString& file)> damage;
        QString told;
    };
    // An ASSERT inside this void lambda ends only the lambda. The test then goes on, with the
    // failure recorded.
    auto write = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    };
    const Case cases[] = {
        {"cut short",
         [&](const QString& file) {
             write(file, bytes.left(bytes.size() / 2));
             BackupDigest::write(file, digest);
         },
         QStringLiteral("is damaged")},
        {"one byte altered",
         [&](const QString& file) {
             QByteArray altered = bytes;
             // XOR with 0x20 flips one bit of the byte a third of the way in. For a 3000-byte
             // file, that is byte 1000.
             altered[altered.size() / 3] = char(altered[altered.size() / 3] ^ 0x20);
             write(file, altered);
             BackupDigest::write(file, digest);
         },
         QStringLiteral("is damaged")},
        {"a byte added",
         [&](const QString& file) {
             write(file, bytes + '\0');
             BackupDigest::write(file, digest);
         },
         QStringLiteral("is damaged")},
        {"no digest beside it", [&](const QString& file) { write(file, bytes); },
         QStringLiteral("no digest file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "one byte altered" becomes one-byte-altered.fbk, so each case writes its own file.
        const QString file = files.filePath(QString::fromLatin1(c.name).replace(u' ', u'-') +
                                            QStringLiteral(".fbk"));
        c.damage(file);

        const ToolRun verify = run({QStringLiteral("--verify"), file, catalogue});
        EXPECT_EQ(verify.exitCode, 1);
        EXPECT_TRUE(verify.err.contains(c.told)) << verify.err.toStdString();

        const QString target = newName();
        const ToolRun restore = run({QStringLiteral("--restore"), file, target});
        EXPECT_EQ(restore.exitCode, 1);
        EXPECT_TRUE(restore.err.contains(c.told)) << restore.err.toStdString();
        EXPECT_FALSE(restore.out.contains(QStringLiteral("Restored")));
        // A refused restore must not leave even an empty database. exists() must find that the
        // file cannot be opened.
        EXPECT_FALSE(exists(target));
    }
    // Checked once, after every case, so a scratch database left by any refused verify shows up.
    EXPECT_TRUE(leftScratch().isEmpty()) << leftScratch().join(u' ').toStdString();

    // The good file still verifies against the same catalogue. This shows that the refusals came
    // from the damage and not from the catalogue.
    const ToolRun verify = run({QStringLiteral("--verify"), good, catalogue});
    EXPECT_EQ(verify.exitCode, 0) << verify.err.toStdString();
    EXPECT_TRUE(verify.out.contains(QStringLiteral("restores whole"))) << verify.out.toStdString();
    EXPECT_TRUE(leftScratch().isEmpty()) << leftScratch().join(u' ').toStdString();
}

TEST_F(BackupTool, ARestoreReplacesAnExistingCatalogueOnlyWhenAskedAndNobodyIsAttached)
{
    // The source catalogue carries the demo themes; the target starts without any.
    const QString catalogue = newCatalogue();
    const QString file = backUp(catalogue, files.filePath(QStringLiteral("club.fbk")));
    const QString target = newCatalogue(false);
    // The target's single theme marks it. A count of 1 shows that it was left untouched. A count
    // equal to the source's shows that it was replaced.
    execute(target, QStringLiteral("insert into THEME (THEME) values ('only in the old one')"));
    auto themes = [this](const QString& name) {
        const auto db = open(name);
        Transaction tr(*db);
        tr.start();
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral("select count(*) from THEME"));
        st.execute();
        st.next();
        const qint64 count = st.field(0).toLongLong();
        st.close();
        tr.commit();
        return count;
    };

    // Without --replace, the restore refuses an existing target.
    const ToolRun plain = run({QStringLiteral("--restore"), file, target});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_TRUE(plain.err.contains(QStringLiteral("exists already"))) << plain.err.toStdString();
    {
        // This connection stays open until the block ends. --replace must then refuse, naming one
        // other connection, and must leave this connection alive.
        const auto member = open(target); // a member working on it
        const ToolRun busy =
            run({QStringLiteral("--restore"), QStringLiteral("--replace"), file, target});
        EXPECT_EQ(busy.exitCode, 1);
        EXPECT_TRUE(busy.err.contains(QStringLiteral("is in use (1 other connection(s))")))
            << busy.err.toStdString();
        EXPECT_TRUE(member->isAlive());
    }
    // Both refusals left the target as it was, with its own single theme.
    EXPECT_EQ(themes(target), 1);

    // With nobody attached, --replace succeeds, and the target now has the source's themes.
    const ToolRun replace =
        run({QStringLiteral("--restore"), QStringLiteral("--replace"), file, target});
    EXPECT_EQ(replace.exitCode, 0) << replace.err.toStdString();
    EXPECT_EQ(themes(target), themes(catalogue));
}

// An older catalogue comes back at its own version and upgrades like any other.
TEST_F(BackupTool, ARestoredOlderCatalogueUpgradesAndKeepsItsRecords)
{
    // An oldest-version catalogue with demo data.
    const QString catalogue = newCatalogue(true, CatalogueVersion::kFirst);
    const ToolRun backup =
        run({QStringLiteral("--backup"), catalogue, files.filePath(QStringLiteral("old.fbk"))});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // For this older catalogue, the tool's output includes this phrase.
    EXPECT_TRUE(backup.out.contains(QStringLiteral("Not noted in the catalogue")))
        << backup.out.toStdString();

    const QString restored = newName();
    const ToolRun restore =
        run({QStringLiteral("--restore"), files.filePath(QStringLiteral("old.fbk")), restored});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    // The restore reports the demo counts, 20 photos and 6 themes, and the version it found, 1.
    EXPECT_TRUE(restore.out.contains(QStringLiteral("photos (PHOTODIARY) 20, themes (THEME) 6")))
        << restore.out.toStdString();
    EXPECT_TRUE(restore.out.contains(QStringLiteral("catalogue version 1")))
        << restore.out.toStdString();

    // Only --upgrade raises the restored catalogue to the newest version; the restore kept it at
    // version 1.
    const ToolRun upgrade = run({QStringLiteral("--upgrade"), restored});
    EXPECT_EQ(upgrade.exitCode, 0) << upgrade.err.toStdString();
    const auto db = open(restored);
    EXPECT_EQ(CatalogueVersion::read(*db), CatalogueVersion::kNewest);
    // Closed before --check runs, so this test holds no connection of its own while the tool
    // works.
    db->close();
    const ToolRun check = run({QStringLiteral("--check"), restored});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}

// Each case starts from a fresh demo catalogue, applies one change, and runs --check on it.
TEST_F(BackupTool, TheCheckFindsWhatBreaksTheCatalogueRules)
{
    // sql and value are the change, with value bound as :VALUE when valid. found is the single
    // finding expected in the output.
    struct Case
    {
        const char* name;
        QString sql;
        QVariant value;
        QString found; // empty: nothing is wrong
    };
    // The GIF text is 32 bytes long, which is the length the expected finding reports. The demo's
    // highest record number is 20, so restarting the generator at 3 leaves it below that.
    const Case cases[] = {
        {"sound", {}, {}, {}},
        {"a picture that is no JPEG",
         QStringLiteral("update PHOTODIARY set GAZOU = :VALUE where TOUROKUID = 7"),
         QByteArray("GIF89a, not what the field holds"),
         QStringLiteral("record 7: its picture (32 bytes) is not a readable JPEG")},
        {"the generator below the highest record",
         QStringLiteral("alter sequence GEN_PHOTODIARY_ID restart with 3"),
         {},
         QStringLiteral("stands at 3, below the highest record number 20")},
        {"a registrant who is no user of the server",
         QStringLiteral("update PHOTODIARY set REGISTRANT = 'LEFTTHECLUB' where TOUROKUID = 2"),
         {},
         QStringLiteral("registrant LEFTTHECLUB (of 1 records) is no user")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString catalogue = newCatalogue();
        if (!c.sql.isEmpty())
            execute(catalogue, c.sql, c.value);
        const ToolRun check = run({QStringLiteral("--check"), catalogue});
        // Exit 0 when nothing should be found, 1 when a rule is broken.
        EXPECT_EQ(check.exitCode, c.found.isEmpty() ? 0 : 1) << check.out.toStdString();
        // Every case expects the validation line to report no fault. The changes break catalogue
        // rules, not the database's structure.
        EXPECT_TRUE(check.out.contains(QStringLiteral("validation: no fault")))
            << check.out.toStdString();
        if (c.found.isEmpty()) {
            EXPECT_FALSE(check.out.contains(QStringLiteral("FAULT"))) << check.out.toStdString();
        } else {
            EXPECT_TRUE(check.out.contains(c.found)) << check.out.toStdString();
            // Exactly one FAULT, so a single change produces a single finding and no side
            // findings.
            EXPECT_EQ(check.out.count(QStringLiteral("FAULT")), 1) << check.out.toStdString();
        }
    }
}

} // namespace
