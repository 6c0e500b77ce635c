/*
 * Restores a backup file into a database after its digest checks out, then counts and checks the
 * result. existsAndMayGo decides between making a new database and replacing an existing one,
 * refusing one that exists without replace or that others are attached to. run then streams the
 * file through BackupTransfer; a new database that fails part way is dropped, and a replaced one
 * is never dropped here.
 */
#include "backup/CatalogueRestore.h"

#include "backup/BackupDigest.h"
#include "backup/BackupTransfer.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Whether the target exists; when it does, it must be free to replace.
bool existsAndMayGo(const CatalogueLogin& target, bool replace)
{
    Database db;
    db.setDatabaseName(target.database);
    db.setParams(target.params());
    try {
        // Opening is the existence test: a cannot-open-file error means there is nothing there,
        // while any other error, such as a wrong password, is rethrown.
        db.open();
    } catch (const DatabaseError& e) {
        if (e.cannotOpenFile())
            return false;
        throw;
    }
    if (!replace)
        throw CatalogueRestore::Refused(
            QStringLiteral("%1 exists already; a restore makes a new database (give --replace "
                           "to restore over it once nobody uses it)")
                .arg(target.database)
                .toStdString());
    Transaction tr(db);
    tr.setParams(
        {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    tr.start();
    SqlStatement others(db, tr);
    // SYSDBA and the owner see every attachment here.
    others.setSql(QStringLiteral("select count(*) from MON$ATTACHMENTS "
                                 "where MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                 "and MON$SYSTEM_FLAG = 0"));
    others.execute();
    // Counts only other user connections; system attachments and this one are left out.
    const qint64 count = others.next() ? others.field(0).toLongLong() : 0;
    others.close();
    tr.commit();
    // Closed before returning, so this attachment itself never stands in the way of the
    // replacement.
    db.close();
    // The engine itself refuses to drop a database someone attaches to in
    // between; this says so plainly beforehand.
    if (count > 0)
        throw CatalogueRestore::Refused(
            QStringLiteral("%1 is in use (%2 other connection(s)); it is not replaced while "
                           "anyone is attached: ask the members to close Luxnote, then run the "
                           "restore again")
                .arg(target.database)
                .arg(count)
                .toStdString());
    return true;
}

} // namespace

CatalogueRestore::Result CatalogueRestore::run(const CatalogueLogin& target, const QString& file,
                                               bool replace, const Progress& progress,
                                               const CatalogueCheck::Told& told)
{
    // The whole file is hashed and compared before anything touches the database, so a damaged
    // backup throws before any drop or create.
    BackupDigest::verify(file);
    // The same digest is passed on so the transfer can check the bytes it sends; a file changed
    // after verify is caught there.
    const QByteArray sha256 = BackupDigest::stated(file);
    const bool replacing = existsAndMayGo(target, replace);

    Result result;
    result.bytes = QFileInfo(file).size();
    QElapsedTimer timer;
    timer.start();
    {
        // A new database that did not come out whole is not left behind.
        auto dropPartial = qScopeGuard([&target] {
            try {
                Database::drop(target.database, target.params());
            } catch (const DatabaseError& e) {
                if (!e.cannotOpenFile())
                    qWarning("The half-restored %s could not be dropped: %s",
                             qPrintable(target.database), e.what());
            }
        });
        // When replacing, the database that is there is the old catalogue, so a failed restore
        // must never drop it.
        if (replacing)
            dropPartial.dismiss();
        BackupTransfer::restore(target, file, sha256, replacing, progress);
        // On success the guard is dismissed before the block ends, so the new database stays.
        dropPartial.dismiss();
    }
    // Measures the restore alone; the counting and the full check below are not included.
    result.seconds = double(timer.elapsed()) / 1000.0;

    Database db;
    db.setDatabaseName(target.database);
    db.setParams(target.params());
    db.open();
    result.counts = CatalogueCounts::read(db);
    db.close();
    // A full check of the restored catalogue, with the same progress lines a standalone check
    // gives.
    result.check = CatalogueCheck::run(target, told);
    return result;
}
