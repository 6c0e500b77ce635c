/*
 * Loads the user tables, their column indexes and their identity columns from the system tables
 * with one union query, and answers lookups from the maps it fills. The lookups find nothing until
 * read() has run, or after forget(). Each index row of the query carries one segment, so an
 * index's columns are gathered row by row into one entry keyed by the index name.
 */
#include "data/SchemaFacts.h"

#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>

void SchemaFacts::forget()
{
    m_read = false;
    m_indexes.clear();
    m_identity.clear();
    m_relations.clear();
}

void SchemaFacts::read(Database& database, Transaction& transaction)
{
    // Clearing first makes a repeated read rebuild everything instead of appending columns to
    // indexes already held.
    forget();
    transaction.ensureStarted();
    SqlStatement st(database, transaction);
    st.setSql(QStringLiteral(
        "select cast('I' as char(1)), trim(i.RDB$RELATION_NAME), trim(i.RDB$INDEX_NAME), "
        "coalesce(i.RDB$INDEX_TYPE, 0), coalesce(i.RDB$INDEX_INACTIVE, 0), "
        "trim(s.RDB$FIELD_NAME), s.RDB$FIELD_POSITION, trim(c.RDB$CONSTRAINT_TYPE) "
        "from RDB$INDICES i "
        "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
        "where coalesce(i.RDB$SYSTEM_FLAG, 0) = 0 and i.RDB$EXPRESSION_BLR is null "
        "union all "
        "select cast('D' as char(1)), trim(f.RDB$RELATION_NAME), '', 0, 0, "
        "trim(f.RDB$FIELD_NAME), 0, '' "
        "from RDB$RELATION_FIELDS f "
        "where f.RDB$IDENTITY_TYPE is not null and coalesce(f.RDB$SYSTEM_FLAG, 0) = 0 "
        "union all "
        "select cast('R' as char(1)), trim(r.RDB$RELATION_NAME), '', 0, 0, '', 0, '' "
        "from RDB$RELATIONS r where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 "
        "order by 1, 2, 3, 7"));
    st.execute();
    // The cursor is closed however the loop ends, including when a field read throws.
    const auto closer = qScopeGuard([&st] { st.close(); });
    while (st.next()) {
        const QString relation = st.field(1).toString();
        const QString kind = st.field(0).toString().trimmed();
        if (kind == QLatin1String("R")) {
            m_relations.insert(relation);
            continue;
        }
        if (kind == QLatin1String("D")) {
            m_identity[relation].insert(st.field(5).toString());
            continue;
        }
        // operator[] creates the entry on an index's first segment. Later segments find that
        // entry, write the same values again and append their column.
        Index& index = m_indexes[st.field(2).toString()];
        index.name = st.field(2).toString();
        index.relation = relation;
        index.descending = st.field(3).toInt() == 1;
        index.active = st.field(4).toInt() == 0;
        index.primaryKey = st.field(7).toString() == QLatin1String("PRIMARY KEY");
        index.columns << st.field(5).toString();
    }
    // Set only once every row has been taken in; a throw above leaves it false, as forget() set
    // it.
    m_read = true;
}

QStringList SchemaFacts::primaryKey(const QString& relation) const
{
    // Takes the first primary-key index of the relation in index-name order, or gives an empty
    // list.
    for (const auto& [name, index] : m_indexes)
        if (index.relation == relation && index.primaryKey)
            return index.columns;
    return {};
}

std::vector<SchemaFacts::Index> SchemaFacts::indexes(const QString& relation) const
{
    std::vector<Index> found;
    for (const auto& [name, index] : m_indexes)
        if (index.relation == relation)
            found.push_back(index);
    return found;
}

const SchemaFacts::Index* SchemaFacts::index(const QString& name) const
{
    const auto it = m_indexes.find(name);
    return it == m_indexes.end() ? nullptr : &it->second;
}

QSet<QString> SchemaFacts::identityColumns(const QString& relation) const
{
    const auto it = m_identity.find(relation);
    return it == m_identity.end() ? QSet<QString>() : it->second;
}
