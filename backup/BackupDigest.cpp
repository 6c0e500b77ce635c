/*
 * Keeps a backup's SHA-256 in a sha256sum-style line in a file beside it, and checks the backup
 * against that line. write stores a digest computed elsewhere, stated parses the digest file,
 * fileDigest hashes any whole file, and verify joins the last two. verify reads the digest file
 * first, so a missing digest is reported before the backup is read at all. Every failure becomes a
 * BackupFileError.
 */
#include "backup/BackupDigest.h"

#include "backup/BackupFileError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace BackupDigest {

QString digestPath(const QString& backupFile)
{
    // Appends to the full name, so "a.fbk" gets "a.fbk.sha256" in the same folder.
    return backupFile + QStringLiteral(".sha256");
}

void write(const QString& backupFile, const QByteArray& sha256)
{
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // any older digest file as it was.
    QSaveFile file(digestPath(backupFile));
    // Only the bare file name goes in, so the check still works wherever the pair is copied
    // together; the two spaces mark text mode in that format.
    const QByteArray line =
        sha256.toHex() + "  " + QFileInfo(backupFile).fileName().toUtf8() + '\n';
    if (!file.open(QIODevice::WriteOnly) || file.write(line) != line.size() || !file.commit())
        throw BackupFileError(QStringLiteral("cannot write the digest file %1: %2")
                                  .arg(digestPath(backupFile), file.errorString()));
}

QByteArray stated(const QString& backupFile)
{
    QFile file(digestPath(backupFile));
    if (!file.open(QIODevice::ReadOnly))
        throw BackupFileError(
            QStringLiteral("%1 has no digest file beside it (%2 is missing): without it an "
                           "altered or incomplete backup cannot be told, so it is not used")
                .arg(backupFile, digestPath(backupFile)));
    // Takes the 64 hex digits at the start, then a space and a space or '*', so both text-mode and
    // binary-mode lines pass; the file name after them is not compared.
    static const QRegularExpression line(QStringLiteral("^([0-9a-fA-F]{64}) [ *]"));
    const QRegularExpressionMatch m = line.match(QString::fromUtf8(file.read(4096)));
    if (!m.hasMatch())
        throw BackupFileError(QStringLiteral("the digest file %1 is not a SHA-256 digest line")
                                  .arg(digestPath(backupFile)));
    return QByteArray::fromHex(m.captured(1).toLatin1());
}

QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackupFileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        throw BackupFileError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return hash.result();
}

void verify(const QString& backupFile)
{
    const QByteArray expected = stated(backupFile);
    if (fileDigest(backupFile) != expected)
        throw BackupFileError(
            QStringLiteral("%1 is damaged: its content does not match its SHA-256 digest (%2), "
                           "so it was altered or cut short after it was written; nothing was "
                           "restored from it")
                .arg(backupFile, digestPath(backupFile)));
}

} // namespace BackupDigest
