#pragma once

#include <QString>
#include <QStringList>

// The contest entries' keys, kept in the side table PHOTODIARY_CONTESTENTRY:
// one row per photo whose OUBOSAKUHINKA is 1, with its original file.
// Triggers on the photo table keep it, whoever writes, so it always holds
// exactly the entries each transaction sees. An entry's photo row lies among
// its picture's pages; two thousand of them are read from a few pages here
// instead of two thousand pages there.
namespace ContestEntryKeys {

inline constexpr const char* kTable = "PHOTODIARY_CONTESTENTRY";

// The upgrade step's statements: the table with its grants (each committed
// on its own, safe to run again), then the trigger and the present entries.
QStringList prepareStatements();
QStringList createStatements();

} // namespace ContestEntryKeys
