#pragma once

#include <QStringList>

class Database;
class Transaction;

// How many days the catalogue keeps its change log and its bin, from
// catalogue version 10: a setting of the catalogue itself (the table
// CATALOGUE_SETTING, one row a value), so that the catalogue tool and every
// member's program prune by the same numbers. Every member reads it; only
// SYSDBA writes it.
namespace KeepDays {

inline constexpr const char* kTable = "CATALOGUE_SETTING";
inline constexpr int kLogDefault = 365;
inline constexpr int kBinDefault = 90;
inline constexpr int kMaximum = 36500;

struct Days
{
    int log = kLogDefault;
    int bin = kBinDefault;
    bool operator==(const Days&) const = default;
};

// The upgrade step's statements: the table (committed on its own, safe to
// run again) and its grant.
QStringList prepareStatements();

// The stored days, the defaults for those not stored, in the caller's transaction.
Days read(Database& db, Transaction& transaction);
// Stores both, in the caller's transaction (SYSDBA only, by the server's grants).
void write(Database& db, Transaction& transaction, const Days& days);

} // namespace KeepDays
