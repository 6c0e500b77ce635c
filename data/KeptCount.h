#pragma once

#include <QString>
#include <QStringList>

class Database;

// A table's row count kept by the database itself, so that counting a large
// table costs a few rows instead of a pass over every record.
//
// Triggers on the table add a row of +1 to its count table for every insert
// and -1 for every delete. Writers never touch the same row, so members
// posting at the same time never conflict over the count. The count is the
// sum of those rows; a procedure folds them into one now and then. A
// transaction sees the count of the rows it sees: the deltas of others
// become visible when their records do.
namespace KeptCount {

// The table holding a relation's deltas ("PHOTODIARY" → "PHOTODIARY_ROWS").
QString tableFor(const QString& relation);

// Statements that create the count table, its triggers and its fold
// procedure, each to be committed on its own; they can run again over a
// half-finished earlier run.
QStringList createStatements(const QString& relation);
// Statements that set the count from the relation's rows, to run in one
// snapshot (concurrency) transaction after the triggers are committed: rows
// the snapshot sees are counted and their deltas replaced; later deltas stay.
QStringList seedStatements(const QString& relation);

// One row: the count (column COUNT) and how many delta rows made it (PARTS).
QString sumSql(const QString& relation);

// Past this many delta rows a reader folds them, keeping the sum cheap.
inline constexpr int kFoldAfter = 200;

// Folds the deltas into one row in a short transaction of its own. Another
// member folding at the same moment wins: this one then leaves it to them.
void fold(Database& database, const QString& relation);

} // namespace KeptCount
