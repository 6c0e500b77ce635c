#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class Database;
class Transaction;
class SqlStatement;

// The photos' texts in their search form (SearchFold), kept in the side table
// PHOTODIARY_FOLDED: one row per photo, keyed by TOUROKUID. Triggers make the
// row when a photo is added, delete it with the photo, and clear it (FOLDED
// null) whenever a text changes, whoever writes; the program folds the texts
// when it posts a record, and in the background, a chunk at a time, for the
// rows still clear. A search looks at the photo's own texts, as typed, while
// its row is clear.
namespace PhotoSearchForms {

inline constexpr const char* kTable = "PHOTODIARY_FOLDED";
// The one column that joins every text of the photo, for a search over all of them.
inline constexpr const char* kAllTexts = "ALLTEXTS";
// Folding lengthens a few texts (㌕ becomes five characters); a folded text
// longer than this is cut. Kept near the photo columns' 80 characters, since
// every search reads the whole table and a wider row costs every search.
inline constexpr int kFoldedLength = 100;

// The selection's text columns, each kept folded under the photo column's name.
const QStringList& foldedColumns();
// The photo columns whose texts ALLTEXTS joins, one a line.
const QStringList& allTextColumns();

// The upgrade step's statements: the table (each committed on its own), and
// a clear row for each photo there is, with the triggers.
QStringList prepareStatements();
QStringList createStatements();

// The folded values of a photo whose texts `text` gives by column name:
// each folded column, and ALLTEXTS.
QVariantMap foldedRow(const std::function<QString(const QString&)>& text);

// Writes a photo's folded texts in the caller's transaction (its row too,
// should it lack one).
void store(Database& db, Transaction& transaction, int id, const QVariantMap& folded);
// The same through a statement the caller keeps, which stays prepared for
// the next photo: a post then pays for the write alone.
void store(SqlStatement& statement, int id, const QVariantMap& folded);

// The photo's texts joined as ALLTEXTS joins them, in SQL over `record`
// (a table name or alias), for a photo whose row is still clear.
QString allTextsOf(const QString& record);

// Folds up to `limit` photos whose rows are still clear, in a
// transaction of its own; returns how many were folded (0 once none is
// left). A writer changing one of them meanwhile ends the chunk with nothing
// stored and -1, to be tried again later.
int foldPending(Database& db, int limit);

} // namespace PhotoSearchForms
