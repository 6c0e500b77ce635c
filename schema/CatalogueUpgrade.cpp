/*
 * Upgrades a catalogue through a fixed, ordered list of steps. run reads the stored version,
 * refuses one newer than this build knows, and applies each listed step above it and not above the
 * target. apply commits a step's prepare statements one by one and, when the step must run alone,
 * checks for other attachments. It then runs the step's statements together with the rewrite of
 * the one-row version table in a single transaction. A catalogue lacking the version table gets it
 * in its own transaction just before its first step.
 */
#include "schema/CatalogueUpgrade.h"

#include "catalogue/BackupRecord.h"
#include "catalogue/ChangeLog.h"
#include "catalogue/ContestEntryKeys.h"
#include "catalogue/KeepDays.h"
#include "catalogue/PhotoBin.h"
#include "catalogue/PhotoSearchForms.h"
#include "catalogue/PictureFingerprints.h"
#include "catalogue/SearchSynonymList.h"
#include "catalogue/ServerOwnership.h"
#include "data/Database.h"
#include "data/KeptCount.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QString>

namespace {

// The version table's name, spliced into the statements below with arg().
QString versionTable()
{
    return QString::fromLatin1(CatalogueVersion::kTable);
}

// DDL fails at once instead of waiting on a lock, so the tool ends with the
// server's message rather than hanging while others work.
const QStringList kTransactionParams{QStringLiteral("concurrency"), QStringLiteral("nowait")};

// Runs one statement in the caller's transaction without committing, so several calls share the
// caller's commit.
void execute(Database& db, Transaction& tr, const QString& sql)
{
    SqlStatement st(db, tr);
    st.setSql(sql);
    st.execute();
}

// Firebird lets a transaction write rows to a table only once the table's
// creation is committed, so the version table comes in a transaction before
// the first step, which then writes its row.
void createVersionTable(Database& db)
{
    Transaction tr(db);
    tr.setParams(kTransactionParams);
    execute(db, tr,
            QStringLiteral("CREATE TABLE %1 (VERSION INTEGER NOT NULL)").arg(versionTable()));
    // Any user may read the version, not only the one running the upgrade.
    execute(db, tr, QStringLiteral("GRANT SELECT ON %1 TO PUBLIC").arg(versionTable()));
    tr.commit();
}

void apply(Database& db, const CatalogueUpgrade::Step& step)
{
    // Each prepare statement commits before the step's transaction even starts, so it is already
    // kept when the alone check or a statement fails afterwards.
    for (const QString& ddl : step.prepare) {
        Transaction alone(db);
        alone.setParams(kTransactionParams);
        execute(db, alone, ddl);
        alone.commit();
    }
    Transaction tr(db);
    tr.setParams(kTransactionParams);
    if (step.alone) {
        // SYSDBA and the owner see every attachment here.
        SqlStatement others(db, tr);
        // Counts the user attachments other than this one; MON$SYSTEM_FLAG = 0 leaves out the
        // server's own.
        others.setSql(QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                     "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                     "and MON$SYSTEM_FLAG = 0"));
        others.execute();
        // A query that returns no row counts as no others.
        const int count = others.next() ? others.field(0).toInt() : 0;
        others.close();
        // Thrown before any of the step's statements run and before its version is written.
        if (count > 0)
            throw CatalogueUpgrade::OthersAttached(count);
    }
    for (const QString& ddl : step.statements)
        execute(db, tr, ddl);
    // The table holds a single row. The old row goes and the step's version goes in, within the
    // same transaction as the step's statements, so the version moves only when they all commit.
    execute(db, tr, QStringLiteral("DELETE FROM %1").arg(versionTable()));
    SqlStatement version(db, tr);
    version.setSql(
        QStringLiteral("INSERT INTO %1 (VERSION) VALUES (:VERSION)").arg(versionTable()));
    version.setParam(QStringLiteral("VERSION"), step.version);
    version.execute();
    tr.commit();
}

CatalogueUpgrade::Step pictureFingerprintsStep()
{
    // The contest entries are found through the index, not by reading every photo.
    QStringList statements = PictureFingerprints::createStatements();
    statements << QStringLiteral("CREATE INDEX PHOTODIARY_ENTRY ON PHOTODIARY (OUBOSAKUHINKA)");
    return {CatalogueVersion::kPictureFingerprints,
            "the pictures' fingerprints, made by the program and dropped by triggers when a "
            "picture changes, and an index on the contest entry flag",
            statements, PictureFingerprints::prepareStatements(), true};
}

CatalogueUpgrade::Step photoBinStep()
{
    // The bin's and the keep-days' prepare statements are committed before the ownership and bin
    // statements run.
    QStringList prepare = PhotoBin::prepareStatements();
    prepare << KeepDays::prepareStatements();
    QStringList statements = ServerOwnership::createStatements();
    statements << PhotoBin::createStatements();
    return {CatalogueVersion::kPhotoBin,
            "the ownership rules held by the server, the bin of deleted photos with its "
            "restore, and the days the log and the bin keep",
            statements, prepare, true};
}

CatalogueUpgrade::Step fileHashesStep()
{
    return {CatalogueVersion::kFileHashes,
            "the SHA-256 of each imported photo's original file beside its fingerprint, with an "
            "index for the lookups of the folder import",
            PictureFingerprints::fileHashStatements(),
            PictureFingerprints::fileHashPrepareStatements(), true};
}

} // namespace

CatalogueUpgrade::NewerCatalogue::NewerCatalogue(const QString& database, int version)
    : std::runtime_error(QStringLiteral("%1 is at catalogue version %2, newer than this tool "
                                        "knows (up to version %3); it is left as it is")
                             .arg(database)
                             .arg(version)
                             .arg(CatalogueVersion::kNewest)
                             .toStdString()),
      m_version(version)
{
}

CatalogueUpgrade::OthersAttached::OthersAttached(int others)
    : std::runtime_error(QStringLiteral("%1 other connection(s) to the catalogue are open; this "
                                        "step needs it to itself: ask the members to close "
                                        "Luxnote, then run the upgrade again")
                             .arg(others)
                             .toStdString())
{
}

const std::vector<CatalogueUpgrade::Step>& CatalogueUpgrade::steps()
{
    // Append new steps at the end; a step once released never changes.
    static const std::vector<Step> list{
        {2,
         "index on the shooting date and record number (ascending and descending), and the "
         "version record",
         {QStringLiteral("CREATE INDEX PHOTODIARY_SHOT_ASC ON PHOTODIARY (SATUEIBI, TOUROKUID)"),
          QStringLiteral("CREATE DESCENDING INDEX PHOTODIARY_SHOT_DESC "
                         "ON PHOTODIARY (SATUEIBI, TOUROKUID)")}},
        {3, "the photo table's row count, kept by triggers so that counting costs a few rows",
         KeptCount::seedStatements(QStringLiteral("PHOTODIARY")),
         KeptCount::createStatements(QStringLiteral("PHOTODIARY")), true},
        {4, "the note of the last verified backup, readable by every user",
         BackupRecord::createStatements()},
        {5,
         "the photos' texts in their search form, one row a photo kept by triggers (folded by "
         "the program as it goes)",
         PhotoSearchForms::createStatements(), PhotoSearchForms::prepareStatements(), true},
        {6, "the spellings counted as one in a search, a list every user reads and SYSDBA edits",
         SearchSynonymList::createStatements()},
        pictureFingerprintsStep(),
        {CatalogueVersion::kContestEntryKeys,
         "the contest entries with their original files, one row an entry kept by a trigger",
         ContestEntryKeys::createStatements(), ContestEntryKeys::prepareStatements(), true},
        {CatalogueVersion::kChangeLog,
         "the change log: who changed which record and field, when, kept by triggers and "
         "announced to the members at commit",
         ChangeLog::createStatements(), ChangeLog::prepareStatements(), true},
        photoBinStep(),
        fileHashesStep(),
    };
    return list;
}

int CatalogueUpgrade::run(Database& db, const StepApplied& applied, int target)
{
    int version = CatalogueVersion::read(db);
    // Checked before any step, so a newer catalogue gets no change at all.
    if (version > CatalogueVersion::kNewest)
        throw NewerCatalogue(db.databaseName(), version);
    for (const Step& step : steps()) {
        // A catalogue at 3 run with target 5 gets steps 4 and 5 and returns 5; with target 2 it
        // gets none and 3 is returned.
        if (step.version <= version || step.version > target)
            continue;
        // Only a first-version catalogue without the table gets it. Once a step has run, version
        // has moved above the first, so the table is made at most once a run.
        if (version == CatalogueVersion::kFirst && !CatalogueVersion::hasTable(db))
            createVersionTable(db);
        apply(db, step);
        version = step.version;
        // The callback hears of each step after its commit, in list order.
        if (applied)
            applied(step);
    }
    return version;
}
