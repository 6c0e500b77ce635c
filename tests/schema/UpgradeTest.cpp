#include "catalogue/BackupRecord.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/ChangeLog.h"
#include "catalogue/ContestEntryKeys.h"
#include "catalogue/FingerprintBatch.h"
#include "catalogue/KeepDays.h"
#include "catalogue/PhotoBin.h"
#include "catalogue/PhotoSearchForms.h"
#include "catalogue/PictureFingerprints.h"
#include "catalogue/SearchSynonymList.h"
#include "catalogue/ServerOwnership.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueUpgrade.h"
#include "tests/support/OwnTransaction.h"
#include "tests/support/TempCatalogue.h"

#include <QDateTime>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

using Rows = std::set<QStringList>;

// Every row of a select, each column as text; in a transaction of its own.
Rows rows(Database& db, const QString& sql)
{
    Transaction tr(db);
    SqlStatement st(db, tr);
    st.setSql(sql);
    st.execute();
    Rows result;
    while (st.next()) {
        QStringList row;
        for (int i = 0; i < st.fieldCount(); ++i)
            row << st.field(i).toString().trimmed();
        result.insert(row);
    }
    st.close();
    tr.commit();
    return result;
}

Rows rows(const TempCatalogue& catalogue, const QString& sql)
{
    return rows(*catalogue.open(), sql);
}

int version(const TempCatalogue& catalogue, const QString& user = QStringLiteral("SYSDBA"))
{
    return CatalogueVersion::read(*catalogue.open(user));
}

// The photo records as they are stored, pictures and notes included.
const QString kPhotos =
    QStringLiteral("select TOUROKUID, SATUEIBI, TITLE, REGISTRANT, THEME, KEYWORD, SATUEISHA, "
                   "cast(SATUEIYOUSI as varchar(2000)), hash(GAZOU) from PHOTODIARY");
// The rights given on the catalogue, by whom to whom.
const QString kPrivileges = QStringLiteral(
    "select RDB$USER, RDB$GRANTOR, RDB$PRIVILEGE, RDB$GRANT_OPTION, RDB$RELATION_NAME, "
    "RDB$FIELD_NAME, RDB$USER_TYPE, RDB$OBJECT_TYPE from RDB$USER_PRIVILEGES "
    "where RDB$RELATION_NAME not starting with 'RDB$' and RDB$RELATION_NAME not starting with "
    "'MON$' and RDB$RELATION_NAME not starting with 'SEC$'");
// The fields of the upgrade's indexes in their order, and whether descending.
const QString kShotIndexes =
    QStringLiteral("select trim(i.RDB$INDEX_NAME), trim(i.RDB$RELATION_NAME), "
                   "coalesce(i.RDB$INDEX_TYPE, 0), s.RDB$FIELD_POSITION, trim(s.RDB$FIELD_NAME) "
                   "from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = "
                   "i.RDB$INDEX_NAME where i.RDB$INDEX_NAME starting with 'PHOTODIARY_SHOT_'");

const Rows kExpectedShotIndexes{
    {"PHOTODIARY_SHOT_ASC", "PHOTODIARY", "0", "0", "SATUEIBI"},
    {"PHOTODIARY_SHOT_ASC", "PHOTODIARY", "0", "1", "TOUROKUID"},
    {"PHOTODIARY_SHOT_DESC", "PHOTODIARY", "1", "0", "SATUEIBI"},
    {"PHOTODIARY_SHOT_DESC", "PHOTODIARY", "1", "1", "TOUROKUID"},
};

// The photo count kept by the catalogue beside the count of its rows.
const QString kKeptAndCounted =
    QStringLiteral("select (select sum(DELTA) from PHOTODIARY_ROWS), "
                   "(select count(*) from PHOTODIARY) from RDB$DATABASE");

void execute(Database& db, Transaction& tr, const QString& sql)
{
    SqlStatement st(db, tr);
    st.setSql(sql);
    st.execute();
}

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The built luxnote-catalogue, on a catalogue that nothing else has open.
ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(LUXNOTE_CATALOGUE_TOOL), arguments);
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        ADD_FAILURE() << "luxnote-catalogue did not finish";
        return {};
    }
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

TEST(CatalogueUpgrade, StepsGoUpOneVersionAtATimeToTheNewest)
{
    const auto& steps = CatalogueUpgrade::steps();
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].version, CatalogueVersion::kFirst + 1 + static_cast<int>(i));
        EXPECT_FALSE(steps[i].statements.isEmpty());
        EXPECT_FALSE(QString::fromUtf8(steps[i].summary).isEmpty());
    }
    EXPECT_EQ(steps.back().version, CatalogueVersion::kNewest);
}

// A catalogue of the first schema, in use by a member, taken to the newest
// version by the tool: its records and rights stay, the indexes come, and a
// second run has nothing to do.
TEST(CatalogueUpgrade, TheToolUpgradesAFirstVersionCatalogueOnceKeepingRecordsAndRights)
{
    TempCatalogue catalogue(true, CatalogueVersion::kFirst);
    catalogue.grantAll(QStringLiteral("sato"));
    {
        auto sato = catalogue.open(QStringLiteral("SATO"));
        Transaction tr(*sato);
        SqlStatement insert(*sato, tr);
        insert.setSql(
            QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE, REGISTRANT) "
                           "values (GEN_ID(GEN_PHOTODIARY_ID, 1), :SHOT, 'sato の写真', 'SATO')"));
        insert.setParam(QStringLiteral("SHOT"), QDateTime(QDate(2024, 5, 3), QTime(6, 0)));
        insert.execute();
        tr.commit();
    }
    const Rows photos = rows(catalogue, kPhotos);
    const Rows privileges = rows(catalogue, kPrivileges);
    ASSERT_EQ(photos.size(), 21u);
    ASSERT_TRUE(std::any_of(privileges.begin(), privileges.end(),
                            [](const QStringList& row) { return row[0] == "SATO"; }));
    EXPECT_EQ(version(catalogue), CatalogueVersion::kFirst);
    EXPECT_FALSE(CatalogueVersion::hasTable(*catalogue.open()));
    EXPECT_TRUE(rows(catalogue, kShotIndexes).empty());

    const ToolRun first = runTool({QStringLiteral("--upgrade"), catalogue.path()});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("version 1 → 2: "))) << first.out.toStdString();
    EXPECT_EQ(first.out.count(QStringLiteral(" → ")), CatalogueVersion::kNewest - 1);

    EXPECT_EQ(version(catalogue), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(catalogue, kShotIndexes), kExpectedShotIndexes);
    EXPECT_EQ(rows(catalogue, kPhotos), photos);
    // The rights before are all there; what is new concerns the upgrade's own
    // tables and procedure.
    const Rows after = rows(catalogue, kPrivileges);
    for (const QStringList& row : privileges)
        EXPECT_TRUE(after.count(row)) << row.join(u' ').toStdString();
    const QStringList added{QLatin1String(CatalogueVersion::kTable),
                            QStringLiteral("PHOTODIARY_ROWS"),
                            QStringLiteral("PHOTODIARY_ROWS_FOLD"),
                            QLatin1String(BackupRecord::kTable),
                            QString::fromLatin1(PhotoSearchForms::kTable),
                            QString::fromLatin1(SearchSynonymList::kTable),
                            QString::fromLatin1(PictureFingerprints::kTable),
                            QString::fromLatin1(ContestEntryKeys::kTable),
                            QString::fromLatin1(ChangeLog::kTable),
                            QString::fromLatin1(ChangeLog::kFieldTable),
                            QString::fromLatin1(ChangeLog::kSequence),
                            QString::fromLatin1(PhotoBin::kTable),
                            QString::fromLatin1(PhotoBin::kRestore),
                            QString::fromLatin1(PhotoBin::kRemove),
                            QString::fromLatin1(PhotoBin::kGone),
                            QStringLiteral("PHOTODIARY_BIN_AD"),
                            QString::fromLatin1(KeepDays::kTable),
                            QString::fromLatin1(ServerOwnership::kEditRefused),
                            QString::fromLatin1(ServerOwnership::kDeleteRefused),
                            QString::fromLatin1(ServerOwnership::kRestoreRefused)};
    for (const QStringList& row : after) {
        const bool kept = privileges.count(row) > 0;
        // Rights on the upgrade's objects, or held by its triggers and procedures.
        EXPECT_TRUE(kept || added.contains(row[4]) || added.contains(row[0]))
            << row.join(u' ').toStdString();
    }
    // The member reads the bin and may ask for a record back.
    EXPECT_EQ(rows(*catalogue.open(QStringLiteral("SATO")),
                   QStringLiteral("select count(*) from PHOTODIARY_BIN")),
              (Rows{{"0"}}));
    try {
        auto sato = catalogue.open(QStringLiteral("SATO"));
        Transaction tr(*sato);
        PhotoBin::restore(*sato, tr, 12345);
        ADD_FAILURE() << "a record that is not in the bin came back";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(PhotoBin::isGone(e)) << e.what();
    }
    EXPECT_EQ(rows(catalogue, kKeptAndCounted), (Rows{{"21", "21"}}));
    // Every member reads the version; the member's rights still work.
    EXPECT_EQ(version(catalogue, QStringLiteral("SATO")), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(*catalogue.open(QStringLiteral("SATO")), kPhotos), photos);

    const ToolRun second = runTool({QStringLiteral("--upgrade"), catalogue.path()});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("nothing to do"))) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral(" → "))) << second.out.toStdString();
    EXPECT_EQ(rows(catalogue, QStringLiteral("select VERSION from CATALOGUE_VERSION")),
              (Rows{{QString::number(CatalogueVersion::kNewest)}}));
}

TEST(CatalogueUpgrade, TheToolRefusesANewerCatalogueAndLeavesItAsItIs)
{
    TempCatalogue catalogue;
    const int newer = CatalogueVersion::kNewest + 1;
    {
        runInOwnTransaction(*catalogue.open(),
                            QStringLiteral("update CATALOGUE_VERSION set VERSION = :V"),
                            {{QStringLiteral("V"), newer}});
    }
    const ToolRun run = runTool({QStringLiteral("--upgrade"), catalogue.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("newer"))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral(" → "))) << run.out.toStdString();
    EXPECT_EQ(rows(catalogue, QStringLiteral("select VERSION from CATALOGUE_VERSION")),
              (Rows{{QString::number(newer)}}));
}

TEST(CatalogueUpgrade, TheToolFailsOnAMissingCatalogue)
{
    TempCatalogue catalogue;
    const ToolRun run =
        runTool({QStringLiteral("--upgrade"), catalogue.path() + QStringLiteral(".missing")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("luxnote-catalogue: "))) << run.err.toStdString();
}

// A member's transaction that has changed photos holds off the indexes (a
// lock conflict, at once). The version table is committed before the first
// step, so the catalogue stays at the first version with an empty version
// table, and the next run, once the member's work has ended, goes on from
// there.
TEST(CatalogueUpgrade, AStepRefusedWhileAMemberWritesLeavesTheFirstVersionAndRunsLater)
{
    TempCatalogue catalogue(true, CatalogueVersion::kFirst);
    auto member = catalogue.open();
    Transaction work(*member);
    work.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                    QStringLiteral("nowait")});
    SqlStatement edit(*member, work);
    edit.setSql(QStringLiteral("update PHOTODIARY set TITLE = '修正' where TOUROKUID = 1"));
    edit.execute();
    work.commitRetaining();

    auto admin = catalogue.open();
    try {
        CatalogueUpgrade::run(*admin);
        ADD_FAILURE() << "the upgrade ran under a member's changes";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Conflict) << e.what();
    }
    EXPECT_TRUE(CatalogueVersion::hasTable(*admin));
    EXPECT_EQ(CatalogueVersion::read(*admin), CatalogueVersion::kFirst);
    EXPECT_TRUE(rows(*admin, kShotIndexes).empty());

    // Up to the index step: a later step waits for the member to leave.
    work.commit();
    std::vector<int> applied;
    const int reached = CatalogueUpgrade::run(
        *admin, [&applied](const CatalogueUpgrade::Step& step) { applied.push_back(step.version); },
        CatalogueVersion::kFirst + 1);
    EXPECT_EQ(reached, CatalogueVersion::kFirst + 1);
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.front(), CatalogueVersion::kFirst + 1);
    EXPECT_EQ(CatalogueVersion::read(*member), CatalogueVersion::kFirst + 1);
    EXPECT_EQ(rows(*admin, kShotIndexes), kExpectedShotIndexes);
}

// The count is kept by the database whoever writes and however their
// transactions interleave: two members posting at once, a delete by plain
// SQL, a fold by a member. Members can fold but not write the count
// themselves. The step that adds it waits for the catalogue to itself, since
// a statement a member prepared before the triggers would not fire them.
TEST(CatalogueUpgrade, ThePhotoCountIsKeptThroughEveryWriterAndFold)
{
    TempCatalogue catalogue(true, CatalogueVersion::kFirst);
    catalogue.grantAll(QStringLiteral("sato"));
    const QString insertPhoto =
        QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE, REGISTRANT) "
                       "values (GEN_ID(GEN_PHOTODIARY_ID, 1), CURRENT_TIMESTAMP, 'x', USER)");
    auto admin = catalogue.open();
    {
        auto early = catalogue.open(QStringLiteral("SATO"));
        EXPECT_THROW(CatalogueUpgrade::run(*admin), CatalogueUpgrade::OthersAttached);
        EXPECT_EQ(CatalogueVersion::read(*admin), CatalogueVersion::kKeptPhotoCount - 1);
    }
    ASSERT_EQ(CatalogueUpgrade::run(*admin), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(*admin, kKeptAndCounted), (Rows{{"20", "20"}}));

    // Two members' inserts and a delete in transactions open at once,
    // committed in another order than begun.
    auto sato = catalogue.open(QStringLiteral("SATO"));
    Transaction satoWork(*sato);
    execute(*sato, satoWork, insertPhoto);
    execute(*sato, satoWork, insertPhoto);
    Transaction adminWork(*admin);
    execute(*admin, adminWork, QStringLiteral("delete from PHOTODIARY where TOUROKUID = 1"));
    execute(*admin, adminWork, insertPhoto);
    adminWork.commit();
    satoWork.commit();
    EXPECT_EQ(rows(*admin, kKeptAndCounted), (Rows{{"22", "22"}}));

    Transaction fold(*sato);
    execute(*sato, fold, QStringLiteral("execute procedure PHOTODIARY_ROWS_FOLD"));
    fold.commit();
    EXPECT_EQ(rows(*admin, QStringLiteral("select count(*), sum(DELTA) from PHOTODIARY_ROWS")),
              (Rows{{"1", "22"}}));

    Transaction forge(*sato);
    try {
        execute(*sato, forge, QStringLiteral("insert into PHOTODIARY_ROWS (DELTA) values (5)"));
        ADD_FAILURE() << "a member wrote the kept count";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Privilege) << e.what();
    }
}

// Every photo has its row of search forms from the step on: as written until
// a program folds it, and as written again once anybody changes a text.
TEST(CatalogueUpgrade, SearchFormsStartAsWrittenAndFollowEveryWriter)
{
    TempCatalogue catalogue(true, CatalogueVersion::kSearchForms - 1);
    catalogue.grantAll(QStringLiteral("sato"));
    auto admin = catalogue.open();
    ASSERT_EQ(CatalogueUpgrade::run(*admin), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(*admin, QStringLiteral("select count(*), count(F.TITLE), count(F.FOLDED) from "
                                          "PHOTODIARY P join PHOTODIARY_FOLDED F on F.TOUROKUID = "
                                          "P.TOUROKUID")),
              (Rows{{"20", "0", "0"}}));

    // A member folds them all, a chunk at a time.
    auto sato = catalogue.open(QStringLiteral("SATO"));
    EXPECT_EQ(PhotoSearchForms::foldPending(*sato, 15), 15);
    EXPECT_EQ(PhotoSearchForms::foldPending(*sato, 15), 5);
    EXPECT_EQ(PhotoSearchForms::foldPending(*sato, 15), 0);
    EXPECT_EQ(rows(*admin, QStringLiteral("select count(*) from PHOTODIARY_FOLDED "
                                          "where FOLDED = 1")),
              (Rows{{"20"}}));

    // Plain SQL changes a title and a text that is not selected on (the
    // camera) and deletes a photo: the rows are cleared; a new shooting date
    // leaves its row folded.
    runInOwnTransaction(*admin,
                        QStringLiteral("update PHOTODIARY set TITLE = 'ｴﾉｼﾏ' where TOUROKUID = 1"));
    runInOwnTransaction(*admin, QStringLiteral("update PHOTODIARY set CAMERA = 'ﾆｺﾝ' "
                                               "where TOUROKUID = 2"));
    runInOwnTransaction(*admin, QStringLiteral("update PHOTODIARY set SATUEIBI = SATUEIBI + 1 "
                                               "where TOUROKUID = 4"));
    runInOwnTransaction(*admin, QStringLiteral("delete from PHOTODIARY where TOUROKUID = 3"));
    EXPECT_EQ(rows(*admin, QStringLiteral("select TOUROKUID from PHOTODIARY_FOLDED "
                                          "where FOLDED is null")),
              (Rows{{"1"}, {"2"}}));
    EXPECT_EQ(rows(*admin, QStringLiteral("select TITLE from PHOTODIARY_FOLDED "
                                          "where TOUROKUID = 1")),
              (Rows{{""}}));
    EXPECT_EQ(rows(*admin, QStringLiteral("select count(*) from PHOTODIARY_FOLDED")),
              (Rows{{"19"}}));
    EXPECT_EQ(PhotoSearchForms::foldPending(*sato, 15), 2);
    EXPECT_EQ(rows(*admin, QStringLiteral("select TITLE from PHOTODIARY_FOLDED "
                                          "where TOUROKUID = 1")),
              (Rows{{"エノシマ"}}));
}

// From the step on a member's program makes the fingerprints; every writer's
// change of a picture, and the deletion of a photo, drops its fingerprint,
// while a change of anything else keeps it. The tool makes the missing ones.
TEST(CatalogueUpgrade, FingerprintsAreDroppedWhenAPictureChangesWhoeverWrites)
{
    TempCatalogue catalogue(true, CatalogueVersion::kPictureFingerprints - 1);
    catalogue.grantAll(QStringLiteral("sato"));
    auto admin = catalogue.open();
    ASSERT_EQ(CatalogueUpgrade::run(*admin), CatalogueVersion::kNewest);
    const QString count = QStringLiteral("select count(*) from PHOTODIARY_FINGERPRINT");
    EXPECT_EQ(rows(*admin, count), (Rows{{"0"}}));

    auto sato = catalogue.open(QStringLiteral("SATO"));
    EXPECT_EQ(FingerprintBatch(*sato).runAll(), 20);
    EXPECT_EQ(rows(*admin, QStringLiteral("select count(*) from PHOTODIARY P join "
                                          "PHOTODIARY_FINGERPRINT F on F.TOUROKUID = P.TOUROKUID "
                                          "and F.PICTURELENGTH = octet_length(P.GAZOU)")),
              (Rows{{"20"}}));

    // Plain SQL: a title and an entry, a picture replaced, a picture
    // rewritten as it was, a photo deleted.
    runInOwnTransaction(*admin, QStringLiteral("update PHOTODIARY set TITLE = 'x', "
                                               "OUBOSAKUHINKA = 1 where TOUROKUID = 1"));
    runInOwnTransaction(*admin, QStringLiteral("update PHOTODIARY set GAZOU = (select GAZOU from "
                                               "PHOTODIARY where TOUROKUID = 5) "
                                               "where TOUROKUID = 2"));
    runInOwnTransaction(*admin, QStringLiteral("update PHOTODIARY set GAZOU = GAZOU || '' "
                                               "where TOUROKUID = 4"));
    runInOwnTransaction(*admin, QStringLiteral("delete from PHOTODIARY where TOUROKUID = 3"));
    EXPECT_EQ(rows(*admin, QStringLiteral("select TOUROKUID from PHOTODIARY P where not exists "
                                          "(select 1 from PHOTODIARY_FINGERPRINT F "
                                          "where F.TOUROKUID = P.TOUROKUID)")),
              (Rows{{"2"}}));
    EXPECT_EQ(rows(*admin, count), (Rows{{"18"}}));

    // A fingerprint made from another length than the picture has now is not kept.
    {
        Transaction tr(*sato);
        EXPECT_FALSE(PictureFingerprints::store(*sato, tr, 2, {0x1234, 17}));
        tr.commit();
    }
    // The tool's engine needs the catalogue to itself.
    sato.reset();
    admin.reset();
    const ToolRun run = runTool({QStringLiteral("--fingerprints"), catalogue.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("fingerprints of 1 photos")))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("1 / 1"))) << run.err.toStdString();
    // The same picture has the same fingerprint as the photo it came from.
    admin = catalogue.open();
    EXPECT_EQ(rows(*admin, QStringLiteral("select count(distinct PICTUREHASH) from "
                                          "PHOTODIARY_FINGERPRINT where TOUROKUID in (2, 5)")),
              (Rows{{"1"}}));
}

// The entries' side table holds exactly the entries of the photo table,
// from the upgrade on and through every kind of change by any writer.
TEST(CatalogueUpgrade, ContestEntriesKeepTheirOwnTableWhoeverWrites)
{
    TempCatalogue catalogue(true, CatalogueVersion::kContestEntryKeys - 1);
    catalogue.grantAll(QStringLiteral("sato"));
    auto admin = catalogue.open();
    runInOwnTransaction(*admin,
                        QStringLiteral("update PHOTODIARY set OUBOSAKUHINKA = "
                                       "iif(TOUROKUID in (1, 2, 3), 1, 0), "
                                       "DIRNAME = 'D:\\写真', FILENAME = 'IMG_' || TOUROKUID, "
                                       "REGISTRANT = 'SATO'"));
    ASSERT_EQ(CatalogueUpgrade::run(*admin), CatalogueVersion::kNewest);
    const QString keys = QStringLiteral("select TOUROKUID, DIRNAME, FILENAME from "
                                        "PHOTODIARY_CONTESTENTRY");
    const QString entries = QStringLiteral("select TOUROKUID, DIRNAME, FILENAME from PHOTODIARY "
                                           "where OUBOSAKUHINKA = 1");
    EXPECT_EQ(rows(*admin, keys).size(), 3u);
    EXPECT_EQ(rows(*admin, keys), rows(*admin, entries));

    auto sato = catalogue.open(QStringLiteral("SATO"));
    const char* changes[] = {
        "update PHOTODIARY set OUBOSAKUHINKA = 1 where TOUROKUID = 4",
        "update PHOTODIARY set OUBOSAKUHINKA = 0 where TOUROKUID = 1",
        "update PHOTODIARY set OUBOSAKUHINKA = null where TOUROKUID = 2",
        "update PHOTODIARY set FILENAME = 'IMG_3b.JPG', DIRNAME = null where TOUROKUID = 3",
        "update PHOTODIARY set TITLE = 'only the title' where TOUROKUID = 3",
        "update PHOTODIARY set TOUROKUID = 1000 where TOUROKUID = 4",
        "insert into PHOTODIARY (TOUROKUID, SATUEIBI, OUBOSAKUHINKA, FILENAME) "
        "values (2000, current_timestamp, 1, 'NEW.JPG')",
        "insert into PHOTODIARY (TOUROKUID, SATUEIBI, OUBOSAKUHINKA) "
        "values (2001, current_timestamp, 0)",
        "delete from PHOTODIARY where TOUROKUID = 3",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        runInOwnTransaction(*sato, QString::fromUtf8(change));
        EXPECT_EQ(rows(*admin, keys), rows(*admin, entries));
    }
    EXPECT_EQ(rows(*admin, keys), (Rows{{"1000", "D:\\写真", "IMG_4"}, {"2000", "", "NEW.JPG"}}));
    // Only the trigger writes it.
    EXPECT_ANY_THROW(runInOwnTransaction(
        *sato, QStringLiteral("delete from PHOTODIARY_CONTESTENTRY where TOUROKUID = 1000")));
}

// From the file-hash step on, a photo's row keeps the hash of the file it was
// imported from when its picture changes (only the fingerprint goes), and
// goes with the photo.
TEST(CatalogueUpgrade, AFilesHashOutlivesAChangeOfItsPhotosPicture)
{
    TempCatalogue catalogue(true, CatalogueVersion::kFileHashes - 1);
    auto db = catalogue.open();
    ASSERT_EQ(CatalogueUpgrade::run(*db), CatalogueVersion::kNewest);
    EXPECT_EQ(FingerprintBatch(*db).runAll(), 20);
    const QString sha(64, u'a');
    runInOwnTransaction(*db, QStringLiteral("update PHOTODIARY_FINGERPRINT set FILESHA256 = '%1' "
                                            "where TOUROKUID = 2")
                                 .arg(sha));
    {
        Transaction tr(*db);
        EXPECT_EQ(PictureFingerprints::photoOfFile(*db, tr, sha), std::optional<int>(2));
        tr.commit();
    }
    // A turn of the picture: the fingerprint goes, the file's hash stays.
    runInOwnTransaction(*db, QStringLiteral("update PHOTODIARY set GAZOU = (select GAZOU from "
                                            "PHOTODIARY where TOUROKUID = 5) "
                                            "where TOUROKUID in (2, 3)"));
    EXPECT_EQ(rows(*db, QStringLiteral("select TOUROKUID, coalesce(PICTUREHASH, 0), FILESHA256 "
                                       "from PHOTODIARY_FINGERPRINT where TOUROKUID in (2, 3)")),
              (Rows{{"2", "0", sha}}));
    {
        Transaction tr(*db);
        EXPECT_FALSE(PictureFingerprints::has(*db, tr, 2));
        EXPECT_EQ(PictureFingerprints::pendingCount(*db, tr), 2);
        tr.commit();
    }
    // The background makes it again, the hash kept.
    EXPECT_EQ(FingerprintBatch(*db).runAll(), 2);
    EXPECT_EQ(rows(*db, QStringLiteral("select count(*) from PHOTODIARY_FINGERPRINT where "
                                       "TOUROKUID = 2 and PICTUREHASH is not null and "
                                       "FILESHA256 = '%1'")
                            .arg(sha)),
              (Rows{{"1"}}));
    runInOwnTransaction(*db, QStringLiteral("delete from PHOTODIARY where TOUROKUID = 2"));
    Transaction tr(*db);
    EXPECT_EQ(PictureFingerprints::photoOfFile(*db, tr, sha), std::nullopt);
    tr.commit();
}

TEST(CatalogueUpgrade, ANewCatalogueIsAtTheNewestVersion)
{
    TempCatalogue catalogue;
    auto db = catalogue.open();
    EXPECT_EQ(CatalogueVersion::read(*db), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(*db, kShotIndexes), kExpectedShotIndexes);
    EXPECT_EQ(CatalogueUpgrade::run(*db), CatalogueVersion::kNewest);
}

// The tool prunes by the catalogue's own days, says what it removed, and
// refuses a member and a catalogue without the bin with exit status 1.
TEST(CatalogueUpgrade, TheToolPrunesTheBinByTheCataloguesDays)
{
    TempCatalogue catalogue;
    catalogue.grantAll(QStringLiteral("sato"));
    {
        auto admin = catalogue.open();
        runInOwnTransaction(
            *admin, {QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT) "
                                    "select first 3 TOUROKUID, current_timestamp, 'SYSDBA' from "
                                    "(select 1 as TOUROKUID from RDB$DATABASE union all select 2 "
                                    "from RDB$DATABASE union all select 3 from RDB$DATABASE)"),
                     QStringLiteral("delete from PHOTODIARY"),
                     QStringLiteral("update PHOTODIARY_BIN set DELETED_AT = dateadd(-20 day to "
                                    "current_timestamp) where TOUROKUID = 1")});
        Transaction tr(*admin);
        KeepDays::write(*admin, tr, {400, 10});
        tr.commit();
    }
    const ToolRun refused = runTool({QStringLiteral("--prune"), QStringLiteral("--user"),
                                     QStringLiteral("SATO"), catalogue.path()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Only SYSDBA"))) << refused.err.toStdString();

    const ToolRun run = runTool({QStringLiteral("--prune"), catalogue.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("change log: removed 0 entries older than 400 days")))
        << run.out.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("bin: removed 1 records deleted more than 10 days")))
        << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("bin: 1 removed so far"))) << run.err.toStdString();
    EXPECT_EQ(rows(catalogue, QStringLiteral("select TOUROKUID from PHOTODIARY_BIN")),
              (Rows{{"2"}, {"3"}}));

    TempCatalogue older(false, CatalogueVersion::kPictureFingerprints);
    const ToolRun tooOld = runTool({QStringLiteral("--prune"), older.path()});
    EXPECT_EQ(tooOld.exitCode, 1);
    EXPECT_TRUE(tooOld.err.contains(QStringLiteral("--upgrade"))) << tooOld.err.toStdString();
}

} // namespace
