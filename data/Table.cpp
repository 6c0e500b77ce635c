/*
 * Builds and runs the statements of a dataset over one whole table. aboutToOpen composes the
 * select from the table name and the named index's columns. columnsKnown then derives the insert,
 * update, delete and refresh statements from the column list and turns the filter column into a
 * cell index, which acceptRow checks on each row. Changing the table or index name closes an open
 * table, and changing the filter reopens it.
 */
#include "data/Table.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/SqlIdentifier.h"
#include "data/SqlStatement.h"

namespace {

using SqlIdentifier::quoted;

// The name under which the row address appears in the column list; columnsKnown keeps it out of
// insert and update.
const QString kDbKey = QStringLiteral("DB_KEY");

} // namespace

Table::Table(Database& database, Transaction& transaction, QObject* parent)
    : DataSet(database, transaction, parent)
{
}

void Table::setTableName(const QString& name)
{
    // Closing first keeps an open cursor from outliving the statement it was built from; the new
    // name takes effect at the next open.
    if (isActive())
        close();
    m_tableName = name;
}

void Table::setIndexName(const QString& name)
{
    if (isActive())
        close();
    m_indexName = name;
}

void Table::setFilter(const QString& column, const QString& text)
{
    // An unchanged filter does nothing, and a changed filter on an unfiltered table is only stored
    // until setFiltered(true) reopens the table.
    if (column == m_filterColumn && text == m_filterText)
        return;
    m_filterColumn = column;
    m_filterText = text;
    if (m_filtered)
        reopen();
}

void Table::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    m_filtered = on;
    reopen();
}

void Table::reopen()
{
    // A table whose connection is going away is closed a moment later and
    // opened again with its filter by whoever connects anew.
    if (!isActive() || database().isClosing())
        return;
    // A pending edit is posted before the close so it is not lost with the cursor.
    if (hasPendingRecord())
        post();
    close();
    open();
}

QStringList Table::orderColumns()
{
    if (m_indexName.isEmpty())
        return {};
    // The index's descending flag applies to every column, so a descending index on A, B gives
    // quoted(A) desc, quoted(B) desc.
    const SchemaFacts::Index* index = database().schemaFacts(transaction()).index(m_indexName);
    if (!index)
        throw DatabaseError(QStringLiteral("インデックス %1 が見つかりません。").arg(m_indexName));
    QStringList columns;
    for (const QString& column : index->columns)
        columns << quoted(column) + (index->descending ? QStringLiteral(" desc") : QString());
    return columns;
}

QSet<QString> Table::identityColumns()
{
    return database().schemaFacts(transaction()).identityColumns(m_tableName);
}

void Table::aboutToOpen()
{
    if (m_tableName.isEmpty())
        throw DatabaseError(QStringLiteral("テーブル名が設定されていません。"));
    const QStringList order = orderColumns();
    // RDB$DB_KEY is selected with every row so that update, delete and refresh can address the row
    // without a primary key.
    QStringList select{
        QStringLiteral("select t.*, t.RDB$DB_KEY from %1 t").arg(quoted(m_tableName))};
    if (!order.isEmpty())
        select << QStringLiteral("order by ") + order.join(QStringLiteral(", "));
    setSelectSql(select);
}

void Table::columnsKnown(const std::vector<FieldInfo>& columns)
{
    const QSet<QString> identity = identityColumns();
    QStringList names;
    for (const FieldInfo& c : columns) {
        Field* f = findField(c.name);
        // These columns are made not required so that a post with them empty passes.
        if (c.name == kDbKey || identity.contains(c.name)) {
            if (f)
                f->setRequired(false); // filled by the database
            continue;
        }
        names << c.name;
    }
    QStringList params;
    QStringList assignments;
    // Parameters use the bare column names while the column lists are quoted; e.g. columns ID
    // (identity), NAME and DB_KEY give insert into quoted(T) (quoted(NAME)) values (:NAME)
    // returning RDB$DB_KEY.
    for (const QString& n : names) {
        params << u':' + n;
        assignments << quoted(n) + QStringLiteral(" = :") + n;
    }
    const QString table = quoted(m_tableName);
    setInsertSql({QStringLiteral("insert into %1 (%2)")
                      .arg(table,
                           [&] {
                               QStringList q;
                               for (const QString& n : names)
                                   q << quoted(n);
                               return q.join(QStringLiteral(", "));
                           }()),
                  QStringLiteral("values (%1)").arg(params.join(QStringLiteral(", "))),
                  QStringLiteral("returning RDB$DB_KEY")});
    // Update and delete find the row by its address through :OLD_DB_KEY rather than by any key
    // column.
    setModifySql(
        {QStringLiteral("update %1 set %2").arg(table, assignments.join(QStringLiteral(", "))),
         QStringLiteral("where RDB$DB_KEY = :OLD_DB_KEY")});
    setDeleteSql({QStringLiteral("delete from %1 where RDB$DB_KEY = :OLD_DB_KEY").arg(table)});
    setRefreshSql({QStringLiteral("select t.*, t.RDB$DB_KEY from %1 t").arg(table),
                   QStringLiteral("where t.RDB$DB_KEY = :DB_KEY")});

    // The reset comes first so that an unfiltered table, or a filter with no column, accepts every
    // row.
    m_filterIndex = -1;
    if (m_filtered && !m_filterColumn.isEmpty()) {
        m_filterIndex = columnIndex(m_filterColumn);
        if (m_filterIndex < 0)
            throw DatabaseError(
                QStringLiteral("フィルターの列 %1 がありません。").arg(m_filterColumn));
    }
}

bool Table::acceptRow(const QVariant* cells) const
{
    // A null cell never matches, not even an empty filter text; any other cell matches only when
    // its text form equals the filter exactly.
    if (m_filterIndex < 0)
        return true;
    const QVariant& v = cells[m_filterIndex];
    return !v.isNull() && v.toString() == m_filterText;
}
