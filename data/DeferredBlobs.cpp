/*
 * Plans how a select whose blob columns come from one table can be read in two steps. fetchSql
 * selects the same rows without the blob columns, and blobSql or batchSql fetch the blobs
 * afterwards by primary key. plan returns an empty plan for a select it cannot parse, a join, a
 * blob without a source column, a select with no blobs, or a key column missing from the select.
 */
#include "data/DeferredBlobs.h"

#include "data/SelectText.h"
#include "data/SqlIdentifier.h"

#include <QStringList>

using SqlIdentifier::quoted;

// Gives the one table all the columns come from, skipping columns with no table; empty when two
// tables appear.
QString DeferredBlobs::relationOf(const std::vector<FieldInfo>& columns)
{
    QString relation;
    for (const FieldInfo& info : columns) {
        if (info.relation.isEmpty())
            continue;
        if (!relation.isEmpty() && relation != info.relation)
            return {};
        relation = info.relation;
    }
    return relation;
}

DeferredBlobs DeferredBlobs::plan(const QString& selectText, const std::vector<FieldInfo>& columns,
                                  const QStringList& primaryKey)
{
    DeferredBlobs none;
    if (primaryKey.isEmpty())
        return none;
    const auto select = SelectText::parse(selectText);
    // Items must match the described columns one for one, since the kept items are picked by
    // column index.
    if (!select || select->items.size() != qsizetype(columns.size()))
        return none;
    const QStringList& items = select->items;
    QString relation;
    DeferredBlobs plan;
    QStringList kept;
    QStringList blobs;
    for (int c = 0; c < int(columns.size()); ++c) {
        const FieldInfo& info = columns[size_t(c)];
        if (!info.relation.isEmpty()) {
            if (!relation.isEmpty() && relation != info.relation)
                return none; // a join: RDB$DB_KEY would be ambiguous
            relation = info.relation;
        }
        if (info.type == FieldInfo::Type::Blob || info.type == FieldInfo::Type::TextBlob) {
            if (info.relation.isEmpty() || info.origin.isEmpty())
                return none;
            blobs << quoted(info.origin);
            plan.blobColumns.push_back(c);
        } else {
            kept << items[c];
            plan.fetchColumns.push_back(c);
        }
    }
    if (blobs.isEmpty())
        return none;
    QStringList conditions;
    for (const QString& key : primaryKey) {
        int cell = -1;
        // The key must appear as a plain column of that table. For key ID in column 0, the
        // condition compares the quoted ID with :K0 and keyColumns becomes {0}.
        for (int c = 0; c < int(columns.size()) && cell < 0; ++c)
            if (columns[size_t(c)].relation == relation && columns[size_t(c)].origin == key)
                cell = c;
        if (cell < 0)
            return none; // the row could not be found again
        conditions << QStringLiteral("%1 = :K%2").arg(quoted(key)).arg(plan.keyColumns.size());
        plan.keyColumns.push_back(cell);
    }
    // For columns ID and a blob NOTES, fetchColumns is {0}, blobColumns is {1}, and cellSources is
    // {0, -1}; -1 marks a cell the fetch select does not return.
    plan.cellSources.assign(columns.size(), -1);
    for (size_t j = 0; j < plan.fetchColumns.size(); ++j)
        plan.cellSources[size_t(plan.fetchColumns[j])] = int(j);
    // The select's source, filter and ordering are reused, so rows arrive in the same order as in
    // the full select.
    plan.fetchSql =
        QStringLiteral("select ") + kept.join(QStringLiteral(", ")) + u'\n' + select->sourceWhere();
    if (!select->orderBy.isEmpty())
        plan.fetchSql += QStringLiteral("\norder by ") + select->orderBy.join(QStringLiteral(", "));
    // batchSql matches on the first key column alone.
    plan.keyName = quoted(primaryKey.constFirst());
    plan.blobNames = blobs.join(QStringLiteral(", "));
    plan.relationName = quoted(relation);
    plan.blobSql = QStringLiteral("select %1 from %2 where %3")
                       .arg(blobs.join(QStringLiteral(", ")), quoted(relation),
                            conditions.join(QStringLiteral(" and ")));
    return plan;
}

// Builds one lookup for several rows: rows = 3 gives the in list :K0, :K1, :K2. The key is
// selected along with the blobs so each result row can be matched to its own row.
QString DeferredBlobs::batchSql(int rows) const
{
    QStringList keys;
    for (int i = 0; i < rows; ++i)
        keys << QStringLiteral(":K%1").arg(i);
    return QStringLiteral("select %1, %2 from %3 where %1 in (%4)")
        .arg(keyName, blobNames, relationName, keys.join(QStringLiteral(", ")));
}
