#pragma once

#include "backup/CatalogueCounts.h"
#include "backup/CatalogueLogin.h"

#include <QDateTime>
#include <QString>
#include <functional>

// A verified backup of a catalogue while its members keep working: the
// engine's online backup written to a file here, that file read back from
// the disk and restored into a scratch database beside the catalogue on its
// server (then dropped), and only then put in place under its name with its
// SHA-256 digest beside it. A file already there is replaced only by a
// backup that passed. A catalogue of version 4 notes the time and the user.
class CatalogueBackup
{
public:
    enum class Phase
    {
        Writing,
        Verifying
    };
    // Bytes done of the phase and the total expected; false stops the work
    // (AbortOperation is thrown, and nothing is left behind).
    using Progress = std::function<bool(Phase phase, qint64 done, qint64 total)>;

    struct Result
    {
        QString file;
        qint64 bytes = 0;
        double writeSeconds = 0;
        double verifySeconds = 0;
        CatalogueCounts counts;   // of the copy read back
        bool recorded = false;    // noted in the catalogue
        QString notRecordedWhy{}; // when not
    };

    // The file a backup goes to: `target` itself, or, when it is a folder, a
    // file in it named after the catalogue and the time
    // ("MilfolioV3-20261214-103800.fbk").
    static QString fileFor(const QString& target, const QString& database, const QDateTime& when);
    // The scratch database for reading a backup back: beside the catalogue,
    // on its server. Throws when the catalogue's name has no folder (an alias).
    static QString scratchFor(const QString& database);

    static Result run(const CatalogueLogin& login, const QString& target,
                      const Progress& progress = {});

    // Reads a backup file back: compares it on the disk with its digest, then
    // restores it into a scratch database beside the login's catalogue, opens
    // and counts that, and drops it. Throws BackupFileError for a file that
    // is not what the digest says, before anything is restored.
    static CatalogueCounts readBack(const CatalogueLogin& login, const QString& file,
                                    const QByteArray& sha256, const Progress& progress = {});
};
