#pragma once

#include "data/BlobSource.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class Database;
class DatabaseError;
class Transaction;

// The bin of deleted photo records, from catalogue version 10: the table
// PHOTODIARY_BIN holds every deleted record whole (picture and memos
// included) with who deleted it and when, written by a delete trigger.
// Members only read it; a record goes back, or away for good, through two
// procedures that check on the server that the caller is its registrant or
// SYSDBA. Only SYSDBA deletes rows directly, to empty old ones.
namespace PhotoBin {

inline constexpr const char* kTable = "PHOTODIARY_BIN";
inline constexpr const char* kRestore = "PHOTODIARY_BIN_RESTORE";
inline constexpr const char* kRemove = "PHOTODIARY_BIN_REMOVE";
inline constexpr const char* kGone = "PHOTODIARY_BIN_GONE";

// The upgrade step's statements: the table (committed on its own, safe to
// run again), then its index, trigger, procedures and grants, and the
// grants to the members the catalogue has.
QStringList prepareStatements();
QStringList createStatements();

struct Entry
{
    int binId = 0;
    int recordId = 0; // the record's number when it was deleted
    QDateTime deletedAt;
    QString deletedBy;
    QString registrant;
    QString title;
    QDateTime shot;
    BlobSource picture; // read in the transaction of list(), while it is active
};

// The bin's records, the latest deleted first.
std::vector<Entry> list(Database& db, Transaction& transaction);

// Puts the record back under its old number when that is free, else under
// a new one, and takes it out of the bin; returns the number it has now.
// Throws the server's refusal for another user's record.
int restore(Database& db, Transaction& transaction, int binId);
// Takes the record out of the bin for good; the same refusal as restore().
void remove(Database& db, Transaction& transaction, int binId);

// Whether the error says the record has left the bin meanwhile.
bool isGone(const DatabaseError& error);

} // namespace PhotoBin
