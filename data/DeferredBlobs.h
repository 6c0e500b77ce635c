#pragma once

#include "data/FieldInfo.h"

#include <QString>
#include <vector>

// A select whose rows are sorted carries its blob columns through the sort,
// and the server then spends far longer per row than on all other columns
// together. So a dataset over a single table fetches its rows without the
// blob columns but with each row's RDB$DB_KEY, and reads a row's blob ids
// with one small statement when a blob field of that row is first used.
//
// The plan rewrites only the select list of the given statement text; any
// text it cannot take apart (joins, DISTINCT, FIRST, "t.*") gives an empty
// plan, and the select is then run as it is.
struct DeferredBlobs
{
    QString fetchSql;              // the select without blob columns, with RDB$DB_KEY last
    QString blobSql;               // the blob columns of one row, by :DB_KEY
    std::vector<int> fetchColumns; // cell of each fetched column (the last is the key's)
    std::vector<int> blobColumns;  // cell of each column of blobSql
    std::vector<int> cellSources;  // fetched column of each cell, -1 for blob cells

    bool isEmpty() const { return fetchSql.isEmpty(); }
    static DeferredBlobs plan(const QString& selectText, const std::vector<FieldInfo>& columns);
};
