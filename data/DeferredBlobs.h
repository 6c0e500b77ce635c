#pragma once

#include "data/FieldInfo.h"

#include <QString>
#include <vector>

// A select whose rows are sorted carries its blob columns through the sort,
// and the server then spends far longer per row than on all other columns
// together. So a dataset over a single table fetches its rows without the
// blob columns, and reads a row's blob ids with one small statement by the
// row's primary key when a blob field of that row is first used. (Not by
// RDB$DB_KEY: a row's address is only certain within one transaction, and a
// commit retaining starts the next one.)
//
// The plan rewrites only the select list of the given statement text; any
// text it cannot take apart (joins, DISTINCT, FIRST, "t.*"), and a select
// that does not return every primary-key column, gives an empty plan, and the
// select is then run as it is.
struct DeferredBlobs
{
    QString fetchSql;              // the select without blob columns
    QString blobSql;               // the blob columns of one row, by :K0, :K1...
    std::vector<int> fetchColumns; // cell of each fetched column
    std::vector<int> blobColumns;  // cell of each column of blobSql
    std::vector<int> keyColumns;   // cell of each primary-key column, in :K order
    std::vector<int> cellSources;  // fetched column of each cell, -1 for blob cells
    QString keyName;               // the quoted key column of a one-column key
    QString blobNames;             // the quoted blob columns, comma separated
    QString relationName;          // quoted

    bool isEmpty() const { return fetchSql.isEmpty(); }
    // The key and blob columns of up to `rows` rows of a one-column key, by
    // :K0...; a key may be given more than once.
    QString batchSql(int rows) const;
    // The table a plan would read from: the one relation of the columns,
    // empty when there is none or more than one.
    static QString relationOf(const std::vector<FieldInfo>& columns);
    // primaryKey: the column names of the relation's primary key, in order.
    static DeferredBlobs plan(const QString& selectText, const std::vector<FieldInfo>& columns,
                              const QStringList& primaryKey);
};
