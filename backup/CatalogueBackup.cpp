/*
 * Makes a verified backup of a catalogue: run reads the catalogue's version and a size estimate,
 * streams the backup to "<name>.part", and reads that file back through readBack. readBack
 * restores it into a uniquely named scratch database beside the catalogue, counts it, and drops
 * it. Only then is the part file renamed to its final name and the digest file written. Last, the
 * backup time is noted in the catalogue when its version allows it. fileFor and scratchFor derive
 * the file and scratch names from the connection string.
 */
#include "backup/CatalogueBackup.h"

#include "backup/BackupDigest.h"
#include "backup/BackupFileError.h"
#include "backup/BackupTransfer.h"
#include "catalogue/BackupRecord.h"
#include "catalogue/CatalogueVersion.h"
#include "data/BackupService.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUuid>
#include <filesystem>

namespace {

// The database's size on the server: a backup leaves out free space and
// indexes, so it comes to less; the bar may end early, never run past.
qint64 estimatedSize(Database& db)
{
    // A read-only, read-committed transaction, so the query takes a current view without holding
    // back anyone's work.
    Transaction tr(db);
    tr.setParams(
        {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    tr.start();
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("select MON$PAGES * MON$PAGE_SIZE from MON$DATABASE"));
    st.execute();
    // Pages times page size; 0 when no row comes back, which leaves the progress estimate to grow
    // with the bytes written.
    const qint64 size = st.next() ? st.field(0).toLongLong() : 0;
    st.close();
    tr.commit();
    return size;
}

} // namespace

QString CatalogueBackup::fileFor(const QString& target, const QString& database,
                                 const QDateTime& when)
{
    // Anything that is not an existing folder, including a file not made yet, is used as the file
    // name itself.
    if (!QFileInfo(target).isDir())
        return target;
    QString name = BackupService::locate(database).path;
    // Cuts after the last '/' or '\', so Windows paths on the server work too; with neither, both
    // indexes are -1 and the whole name is kept.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    // Drops the last extension: "/data/cat.fdb" gives "cat", which becomes
    // "cat-yyyyMMdd-HHmmss.fbk" in the target folder.
    name = QFileInfo(name).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("catalogue");
    return QDir(target).filePath(name + when.toString(QStringLiteral("-yyyyMMdd-HHmmss")) +
                                 QStringLiteral(".fbk"));
}

QString CatalogueBackup::scratchFor(const QString& database)
{
    const BackupService::Location where = BackupService::locate(database);
    const qsizetype slash = std::max(where.path.lastIndexOf(u'/'), where.path.lastIndexOf(u'\\'));
    // locate returns the whole string as the path when there is no server part.
    const bool local = where.path == database;
    if (slash < 0 && !local)
        throw BackupFileError(
            QStringLiteral("%1 names the catalogue by an alias; give its full path on the "
                           "server, so the backup can be read back beside it")
                .arg(database));
    // The server part stays as it was: "host/3050:/data/cat.fdb" with path "/data/cat.fdb" gives
    // "host/3050:/data/.luxnote-verify-" plus 32 hex digits plus ".fdb". A local name without any
    // folder yields a bare name with an empty prefix.
    const QString prefix = database.left(database.size() - where.path.size());
    return prefix + where.path.left(slash + 1) + QStringLiteral(".luxnote-verify-") +
           QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
}

CatalogueCounts CatalogueBackup::readBack(const CatalogueLogin& login, const QString& file,
                                          const QByteArray& sha256, const Progress& progress)
{
    // The file is hashed from the disk before anything is restored, so a damaged copy throws
    // without ever creating the scratch database.
    if (BackupDigest::fileDigest(file) != sha256)
        throw BackupFileError(
            QStringLiteral("%1 is damaged: its content does not match its SHA-256 digest, so it "
                           "was altered or cut short after it was written")
                .arg(file));
    const CatalogueLogin scratch = login.on(CatalogueBackup::scratchFor(login.database));
    // Runs on every exit, success included, so the scratch database never outlives the call; a
    // cannot-open error only means it was never made.
    const auto dropScratch = qScopeGuard([&scratch] {
        // A restore that failed part way may have left it behind, or not.
        try {
            Database::drop(scratch.database, scratch.params());
        } catch (const DatabaseError& e) {
            if (!e.cannotOpenFile())
                qWarning("The scratch database %s could not be dropped: %s",
                         qPrintable(scratch.database), e.what());
        }
    });
    // replace is false: the fresh UUID name is expected not to exist, and the service is never
    // asked to overwrite.
    BackupTransfer::restore(scratch, file, sha256, false, [&](qint64 done, qint64 total) {
        return !progress || progress(CatalogueBackup::Phase::Verifying, done, total);
    });
    // Declared after the guard, so it is destroyed first and the attachment is already closed when
    // the drop runs.
    Database db;
    db.setDatabaseName(scratch.database);
    db.setParams(scratch.params());
    db.open();
    CatalogueCounts counts = CatalogueCounts::read(db);
    db.close();
    return counts;
}

CatalogueBackup::Result CatalogueBackup::run(const CatalogueLogin& login, const QString& target,
                                             const Progress& progress)
{
    // The UTC time is what is recorded in the catalogue; the local time only names the file.
    const QDateTime started = QDateTime::currentDateTimeUtc();
    Result result;
    result.file = fileFor(target, login.database, started.toLocalTime());
    // A generated name that already exists as a folder is refused before anything is written.
    if (QFileInfo(result.file).isDir())
        throw BackupFileError(QStringLiteral("%1 is a folder").arg(result.file));

    Database db;
    db.setDatabaseName(login.database);
    db.setParams(login.params());
    // This attachment stays open for the whole run, because the backup record is written through
    // it at the end.
    db.open();
    const int version = CatalogueVersion::read(db);
    const qint64 estimate = estimatedSize(db);

    // Written beside its final name and moved there only once read back, so
    // that a failed run never leaves a file that looks like a backup.
    const QString part = result.file + QStringLiteral(".part");
    // Runs on every exit; after a successful rename the part file no longer exists and the remove
    // does nothing.
    const auto removePart = qScopeGuard([&part] { QFile::remove(part); });
    QElapsedTimer timer;
    timer.start();
    const QByteArray sha256 =
        BackupTransfer::backup(login, part, estimate, [&](qint64 done, qint64 total) {
            return !progress || progress(Phase::Writing, done, total);
        });
    result.bytes = QFileInfo(part).size();
    result.writeSeconds = double(timer.elapsed()) / 1000.0;

    timer.restart();
    // The same progress callback is passed on, so the caller sees the Writing phase and then the
    // Verifying phase.
    result.counts = readBack(login, part, sha256, progress);
    result.verifySeconds = double(timer.elapsed()) / 1000.0;

    std::error_code moved;
    // The final name appears only after the read-back passed; an existing file of that name is
    // replaced by the rename.
    std::filesystem::rename(QFile::encodeName(part).toStdString(),
                            QFile::encodeName(result.file).toStdString(), moved);
    if (moved)
        throw BackupFileError(QStringLiteral("cannot rename %1 to %2: %3")
                                  .arg(part, result.file, QString::fromStdString(moved.message())));
    // Written only after the rename succeeded, under the final name.
    BackupDigest::write(result.file, sha256);

    // Older catalogues have nowhere to note the backup; the reason is returned, and the backup
    // still counts as done.
    if (version < CatalogueVersion::kBackupRecord) {
        result.notRecordedWhy =
            QStringLiteral("the catalogue is at version %1; from version %2 (luxnote-catalogue "
                           "--upgrade) it notes its last backup")
                .arg(version)
                .arg(CatalogueVersion::kBackupRecord);
        return result;
    }
    try {
        BackupRecord::write(db, started);
        result.recorded = true;
    } catch (const DatabaseError& e) {
        // The backup itself stands; only SYSDBA (or the owner) may note it.
        result.notRecordedWhy = e.message();
    }
    return result;
}
