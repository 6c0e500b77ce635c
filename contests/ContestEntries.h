#pragma once

#include "contests/EntryState.h"
#include "data/BlobSource.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Database;
class Transaction;

// One contest entry: a photo record whose OUBOSAKUHINKA is 1.
struct ContestEntry
{
    int id = 0;
    QString contest; // OUBOSAKI
    QString theme;   // OUBOTHEME
    QString title;   // OUBOTITLE
    QDate closing;   // SIMEKIRIBI, null when none
    QDate entered;   // OUBOBI, null when not yet
    QString photographer;
    QString registrant;
    QDate shot;
    QString place;
    QString photoTitle;                // TITLE
    std::optional<BlobSource> picture; // read when it is drawn; nothing without a picture
};

// The catalogue's contest entries, read in one statement.
namespace ContestEntries {

// Every entry, by closing date (entries without one last), then by number.
// Pictures are read later in `transaction`, which must stay active until then.
std::vector<ContestEntry> read(Database& db, Transaction& transaction);

// The entries among the given photo numbers, in the order of read().
std::vector<ContestEntry> withIds(Database& db, Transaction& transaction,
                                  const std::vector<int>& ids);

// The entries a board shows, in the order read.
struct Filter
{
    QString registrant;             // only this user's entries; empty: everybody's
    bool beforeClosingOnly = false; // only 締切間近 and 締切前
};
std::vector<const ContestEntry*> filtered(const std::vector<ContestEntry>& entries,
                                          const Filter& filter, const QDate& today, int noticeDays);

// The entries of `registrant` not entered yet whose closing date is within
// the notice period (today included), for the note after start-up.
std::vector<ContestEntry> dueSoon(Database& db, Transaction& transaction, const QString& registrant,
                                  const QDate& today, int noticeDays);

} // namespace ContestEntries
