#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

class Transaction;

// A select that answers one row of whole numbers, run in one round trip:
// the engine prepares, executes and sends the row back at once, where a
// prepared statement costs a round trip to prepare and one to fetch. For
// the small reads of every opening over a slow link; nothing stays prepared.
namespace IntegerRow {

// The row's first `columns` values as 64-bit integers, a null value as
// empty. The statement must give exactly one row.
std::vector<std::optional<qint64>> read(Transaction& transaction, const QString& sql,
                                        unsigned columns);

} // namespace IntegerRow
