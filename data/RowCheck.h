#pragma once

#include "data/FieldInfo.h"

#include <QString>
#include <QVariant>
#include <vector>

class SqlStatement;

// The check that guards a dataset's modify and delete against lost updates:
// a select, built from the dataset's select columns, that finds the row only
// if every non-blob column of the select's table still holds the value read
// (NULL-aware; blobs compared by contents on the server), and locks it.
class RowCheck
{
public:
    static RowCheck build(const std::vector<FieldInfo>& columns);

    bool isEmpty() const { return m_sql.isEmpty(); }
    QString sql() const { return m_sql; }
    // Runs the check on the old values of a row (one per select column).
    // Throws DatabaseError (Conflict) when the row is gone or was changed.
    void verify(SqlStatement& statement, const QVariant* oldRow) const;

    static QString conflictMessage();

private:
    QString m_sql;
    std::vector<int> m_compared; // select column of each parameter
};
