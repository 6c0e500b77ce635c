/*
 * Builds the SQL for a row count kept as +1/-1 delta rows in a side table, and runs the fold that
 * sums them. Every object name comes from the relation: the count table adds "_ROWS", its triggers
 * add "_AI" and "_AD", and the procedure adds "_FOLD". createStatements makes those objects and
 * seedStatements sets the starting count. sumSql reads the count back, and fold collapses the
 * deltas in a short transaction of its own.
 */
#include "data/KeptCount.h"

#include "data/DatabaseError.h"
#include "data/SqlIdentifier.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

namespace {

using SqlIdentifier::quoted;

// Makes a SQL string literal: the name goes between single quotes with each quote inside it
// doubled, so O'NEIL becomes 'O''NEIL'.
QString text(const QString& name)
{
    return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString foldProcedure(const QString& relation)
{
    return KeptCount::tableFor(relation) + QStringLiteral("_FOLD");
}

} // namespace

namespace KeptCount {

QString tableFor(const QString& relation)
{
    return relation + QStringLiteral("_ROWS");
}

QStringList createStatements(const QString& relation)
{
    const QString table = tableFor(relation);
    const QString t = quoted(table);
    const QString inserted = quoted(table + QStringLiteral("_AI"));
    const QString deleted = quoted(table + QStringLiteral("_AD"));
    const QString fold = quoted(foldProcedure(relation));
    // The create statement inside the block is a constant of this program,
    // made from names quoted above, never from outside input.
    const QString create = QStringLiteral("create table %1 (DELTA integer not null)").arg(t);
    // The table is created through execute statement inside a block only when RDB$RELATIONS has no
    // row of that name, so a rerun skips it. The triggers and the procedure use create or alter
    // for the same reason. The grants let the triggers and the procedure write the count table,
    // and let everyone read it and run the fold.
    return {
        QStringLiteral("execute block as begin "
                       "if (not exists(select 1 from RDB$RELATIONS where RDB$RELATION_NAME = %1)) "
                       "then execute statement %2; end")
            .arg(text(table), text(create)),
        QStringLiteral("create or alter trigger %1 for %2 active after insert position 0 as "
                       "begin insert into %3 (DELTA) values (1); end")
            .arg(inserted, quoted(relation), t),
        QStringLiteral("create or alter trigger %1 for %2 active after delete position 0 as "
                       "begin insert into %3 (DELTA) values (-1); end")
            .arg(deleted, quoted(relation), t),
        // Deletes exactly the rows it adds up, whatever the transaction sees
        // meanwhile; a fold running at the same moment makes it fail whole.
        QStringLiteral("create or alter procedure %1 as "
                       "declare total bigint = 0; declare d integer; "
                       "begin "
                       "for select DELTA from %2 into d as cursor c do begin "
                       "total = total + d; delete from %2 where current of c; end "
                       "insert into %2 (DELTA) values (:\"TOTAL\"); "
                       "end")
            .arg(fold, t),
        QStringLiteral("grant select on %1 to public").arg(t),
        QStringLiteral("grant insert on %1 to trigger %2").arg(t, inserted),
        QStringLiteral("grant insert on %1 to trigger %2").arg(t, deleted),
        QStringLiteral("grant select, insert, delete on %1 to procedure %2").arg(t, fold),
        QStringLiteral("grant execute on procedure %1 to public").arg(fold),
    };
}

QStringList seedStatements(const QString& relation)
{
    const QString t = quoted(tableFor(relation));
    return {
        QStringLiteral("delete from %1").arg(t),
        QStringLiteral("insert into %1 (DELTA) select count(*) from %2").arg(t, quoted(relation))};
}

QString sumSql(const QString& relation)
{
    // Coalesce gives 0 when the count table has no rows. PARTS tells the reader when to fold.
    return QStringLiteral("select coalesce(sum(DELTA), 0) as \"COUNT\", count(*) as PARTS from %1")
        .arg(quoted(tableFor(relation)));
}

void fold(Database& database, const QString& relation)
{
    Transaction tr(database);
    // Concurrency with nowait makes a fold that meets another member's fold fail at once with a
    // conflict, instead of waiting on its lock.
    tr.setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    try {
        SqlStatement st(database, tr);
        st.setSql(QStringLiteral("execute procedure %1").arg(quoted(foldProcedure(relation))));
        st.execute();
        tr.commit();
    } catch (const DatabaseError& e) {
        // Only a conflict is swallowed, because the other fold does the same work: this
        // transaction is rolled back. Every other error propagates.
        if (e.category() != DatabaseError::Category::Conflict)
            throw;
        tr.rollback();
    }
}

} // namespace KeptCount
