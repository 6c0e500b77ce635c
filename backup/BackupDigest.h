#pragma once

#include <QByteArray>
#include <QString>

// The SHA-256 digest kept beside a backup file, in "FILE.sha256", in the
// format of sha256sum ("<64 hex digits>  <file name>"), so that
// `sha256sum -c FILE.sha256` checks a copy anywhere. The engine's backup
// format has no checksum of its own: an altered or truncated file would
// otherwise be found only part way through a restore, or not at all.
namespace BackupDigest {

QString digestPath(const QString& backupFile);
// Writes the digest file for the backup file (its digest given).
void write(const QString& backupFile, const QByteArray& sha256);
// The digest the file beside the backup states; throws BackupFileError
// when it is missing or unreadable.
QByteArray stated(const QString& backupFile);
// Reads the whole backup file and compares it with its stated digest;
// throws BackupFileError with what is wrong.
void verify(const QString& backupFile);
// The SHA-256 of a whole file; throws BackupFileError when it cannot be read.
QByteArray fileDigest(const QString& path);

} // namespace BackupDigest
