#pragma once

#include <QString>
#include <functional>

class Database;
class Transaction;

// Removes what the catalogue no longer keeps: bin records deleted, and
// change log entries made, more than the kept number of days ago (KeepDays).
// The rows go in batches, each committed on its own, so a large prune never
// holds one long transaction and a prune stopped half-way simply goes on
// next time. Only SYSDBA has the rights to do it.
class CataloguePrune
{
public:
    // Which part is being pruned and how many of its rows are gone so far.
    using Progress = std::function<void(const QString& part, qint64 removed)>;

    static inline const QString kBinPart = QStringLiteral("bin");
    static inline const QString kLogPart = QStringLiteral("change log");

    // Bin records deleted more than `days` days ago; returns how many went.
    static qint64 pruneBin(Database& db, int days, const Progress& progress = {});
    // How many bin records pruneBin() would remove now, in the caller's transaction.
    static qint64 binCount(Database& db, Transaction& transaction, int days);
    // Change log entries (and their changed fields) older than `days` days;
    // -1 when the catalogue keeps no change log.
    static qint64 pruneLog(Database& db, int days, const Progress& progress = {});

    struct Result
    {
        qint64 bin = 0;
        qint64 log = -1; // -1: no change log in this catalogue
    };
    // Both, by the catalogue's own setting of days.
    static Result run(Database& db, const Progress& progress = {});

    // Rows removed in one committed batch.
    static constexpr int kBatch = 500;
};
