#pragma once

#include "backup/CatalogueLogin.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Moves a catalogue's backup between the engine's backup service and a file
// where this program runs, hashing the bytes on their way.
namespace BackupTransfer {

// Told the bytes done so far and how many are expected (an estimate while a
// backup is written); false stops the work (AbortOperation is thrown).
using Progress = std::function<bool(qint64 done, qint64 total)>;

// Writes an online backup of the login's catalogue to `file` (made anew),
// flushed to the disk; returns its SHA-256. Throws on failure; a half
// written file is removed.
QByteArray backup(const CatalogueLogin& login, const QString& file, qint64 estimate,
                  const Progress& progress);

// Restores `file` into the login's database (new, or over the old one with
// `replace`). The bytes sent must have the digest `sha256`: a file that
// changed since it was checked throws BackupFileError once it is read.
void restore(const CatalogueLogin& login, const QString& file, const QByteArray& sha256,
             bool replace, const Progress& progress);

} // namespace BackupTransfer
