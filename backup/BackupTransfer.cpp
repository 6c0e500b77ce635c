/*
 * Streams a catalogue's backup between the engine's backup service and a local file, hashing
 * exactly the bytes that pass. backup hands the service a write callback that appends each chunk
 * to the file and to the hash, and returns the digest without reading the file again. restore
 * hands it a read callback that feeds file chunks to the service and the hash, then compares the
 * result with the expected digest. In both, the progress callback's return value decides whether
 * the service continues.
 */
#include "backup/BackupTransfer.h"

#include "backup/BackupFileError.h"
#include "data/BackupService.h"

#include <QCryptographicHash>
#include <QFile>
#include <QScopeGuard>
#include <unistd.h>

namespace BackupTransfer {

QByteArray backup(const CatalogueLogin& login, const QString& file, qint64 estimate,
                  const Progress& progress)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupFileError(QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
    // Any throw after this point, including a stop from the progress callback, closes and deletes
    // the partial file; dismissed only once it is flushed and closed.
    auto removeHalfWritten = qScopeGuard([&out] {
        out.close();
        out.remove();
    });
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 written = 0;
    const BackupService::Location where = BackupService::locate(login.database);
    BackupService service(where.serviceManager, login.user, login.password);
    service.backup(
        where.path,
        [&](const char* data, qsizetype size) {
            // A short write throws from inside the service's callback, which ends the backup and
            // lets the guard remove the file.
            if (out.write(data, size) != size)
                throw BackupFileError(
                    QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
            hash.addData(QByteArrayView(data, size));
            written += size;
        },
        [&] { return !progress || progress(written, std::max(estimate, written)); });
    // On the disk before it counts as written: a crash after the report
    // must not leave a shorter file than the digest says.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw BackupFileError(QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
    out.close();
    // Dismissed only after the close, so a file that could not be synced is still removed.
    removeHalfWritten.dismiss();
    return hash.result();
}

void restore(const CatalogueLogin& login, const QString& file, const QByteArray& sha256,
             bool replace, const Progress& progress)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw BackupFileError(QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
    const qint64 total = in.size();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 sent = 0;
    const BackupService::Location where = BackupService::locate(login.database);
    BackupService service(where.serviceManager, login.user, login.password);
    service.restore(
        where.path, replace,
        [&](char* data, qsizetype capacity) {
            // At the end of the file this returns 0, and that 0 is what the service gets.
            const qint64 got = in.read(data, capacity);
            if (got < 0)
                throw BackupFileError(
                    QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
            hash.addData(QByteArrayView(data, got));
            sent += got;
            return static_cast<qsizetype>(got);
        },
        [&] { return !progress || progress(sent, total); });
    // The hash covers the bytes actually sent, so a file changed after an earlier check is caught
    // here, but only once the whole restore has run.
    if (hash.result() != sha256)
        throw BackupFileError(
            QStringLiteral("%1 changed while it was read: its content no longer matches its "
                           "SHA-256 digest")
                .arg(file));
}

} // namespace BackupTransfer
