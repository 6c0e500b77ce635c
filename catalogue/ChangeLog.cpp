/*
 * Builds the SQL that sets up the change log and the queries that read it back.
 * prepareStatements() yields the sequence, the two tables, two indexes and the select grants, each
 * guarded so it can run again. createStatements() yields, for each table in logged(), a trigger
 * and the rights it needs to write the log. Each trigger writes one CHANGE_LOG row per fired row
 * and, on update, one CHANGE_LOG_FIELD row per differing field, all under the same LOG_SEQ.
 * lastSeq(), after() and history() read those rows in the caller's transaction, and after() pages
 * by SEQ so a reader can go on from the last SEQ it saw.
 */
#include "catalogue/ChangeLog.h"

#include "catalogue/TableIfMissing.h"
#include "data/IntegerRow.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>
#include <map>

namespace ChangeLog {

namespace {

// Only the fields listed here are compared by the trigger, so a column added to a table is not
// logged until it is added to its list.
struct Logged
{
    const char* table;
    QStringList fields; // every column but the record number
};

// A function-local static, built once on first use; tables() and createStatements() both walk it
// in this order.
const std::vector<Logged>& logged()
{
    static const std::vector<Logged> list{
        {"PHOTODIARY", {QStringLiteral("SATUEIBI"),    QStringLiteral("SATUEITI"),
                        QStringLiteral("SATUEISHA"),   QStringLiteral("THEME"),
                        QStringLiteral("KEYWORD"),     QStringLiteral("TITLE"),
                        QStringLiteral("SATUEIYOUSI"), QStringLiteral("MAKER"),
                        QStringLiteral("CAMERA"),      QStringLiteral("DIRNAME"),
                        QStringLiteral("FILENAME"),    QStringLiteral("GAZOU"),
                        QStringLiteral("HOZONBI"),     QStringLiteral("OKINIIRI"),
                        QStringLiteral("JUUYOU"),      QStringLiteral("OUBOSAKUHINKA"),
                        QStringLiteral("OUBOSAKI"),    QStringLiteral("OUBOTHEME"),
                        QStringLiteral("OUBOTITLE"),   QStringLiteral("SIMEKIRIBI"),
                        QStringLiteral("OUBOBI"),      QStringLiteral("BIKOU"),
                        QStringLiteral("REGISTRANT")}},
        {"THEME", {QStringLiteral("DISPORDER"), QStringLiteral("THEME")}},
        {"SATUEISHA", {QStringLiteral("DISPORDER"), QStringLiteral("SATUEISHA")}},
        {"KEYWORD",
         {QStringLiteral("DISPORDER"), QStringLiteral("THEME"), QStringLiteral("KEYWORD")}},
    };
    return list;
}

// For example, "THEME" gives CHANGE_LOG_THEME. createStatements() grants rights under the same
// name, so the trigger and its grants always match.
QString triggerOf(const char* table)
{
    return QStringLiteral("CHANGE_LOG_%1").arg(QLatin1String(table));
}

// A field's value as the log keeps it: the text of the value, or for a
// picture or memo its size in bytes.
QString logged(const QString& record, const QString& field)
{
    // For example, ("old", "GAZOU") gives octet_length(old.GAZOU) and ("new", "TITLE") gives
    // new.TITLE.
    return isSizeOnly(field) ? QStringLiteral("octet_length(%1.%2)").arg(record, field)
                             : QStringLiteral("%1.%2").arg(record, field);
}

// The log row is inserted before the field rows, because CHANGE_LOG_FIELD's foreign key needs its
// SEQ to be present. LOG_SEQ is drawn once per fired row, so one change and all its fields share a
// number.
QString trigger(const Logged& t)
{
    const QString table = QString::fromLatin1(t.table);
    QString diffs;
    // Each field adds one test. "is distinct from" counts NULL to a value as a change, where "<>"
    // would not.
    for (const QString& f : t.fields)
        diffs += QStringLiteral("if (new.%1 is distinct from old.%1) then "
                                "insert into %2 (SEQ, FIELD_NAME, OLD_VALUE, NEW_VALUE) "
                                "values (:LOG_SEQ, '%1', %3, %4); ")
                     .arg(f, QLatin1String(kFieldTable), logged(QStringLiteral("old"), f),
                          logged(QStringLiteral("new"), f));
    // On delete, RECORD_ID comes from old.TOUROKUID, since there is no new row. Field rows are
    // written only when updating, so an insert or a delete logs just its one row. The event is
    // posted for every fired row. Every quote in the DDL, such as 'I', is doubled to ''I'' inside
    // the execute statement text.
    const QString ddl =
        QStringLiteral(
            "create or alter trigger %1 for %2 active after insert or update or delete "
            "position 20 as declare variable LOG_SEQ bigint; begin "
            "LOG_SEQ = next value for %3; "
            "insert into %4 (SEQ, TABLE_NAME, RECORD_ID, CHANGE_KIND, USER_NAME, CHANGED_AT) "
            "values (:LOG_SEQ, '%2', case when deleting then old.TOUROKUID else new.TOUROKUID end, "
            "case when inserting then 'I' when updating then 'U' else 'D' end, "
            "CURRENT_USER, CURRENT_TIMESTAMP); "
            "if (updating) then begin %5 end "
            "post_event '%6'; end")
            .arg(triggerOf(t.table), table, QLatin1String(kSequence), QLatin1String(kTable), diffs,
                 QLatin1String(kEvent));
    // Through a quoted text: the body's :LOG_SEQ is the trigger's own variable,
    // not a parameter of the statement that creates it.
    return QStringLiteral("execute block as begin execute statement '%1'; end")
        .arg(QString(ddl).replace(u'\'', QStringLiteral("''")));
}

} // namespace

// Built once from logged() in its order: PHOTODIARY, THEME, SATUEISHA, KEYWORD.
const QStringList& tables()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Logged& t : logged())
            out << QString::fromLatin1(t.table);
        return out;
    }();
    return names;
}

// The trigger compares the raw values but logs their octet_length. An edit that keeps the size
// still logs a row, with equal old and new sizes.
bool isSizeOnly(const QString& field)
{
    return field == QLatin1String("GAZOU") || field == QLatin1String("SATUEIYOUSI") ||
           field == QLatin1String("BIKOU");
}

// The sequence and the indexes are checked in the system tables and the tables go through
// createTableIfMissing, so a run stopped half-way adds only what is still missing when run again.
// The log table must come before the field table, whose foreign key references it.
QStringList prepareStatements()
{
    const QString log = QString::fromLatin1(kTable);
    const QString fields = QString::fromLatin1(kFieldTable);
    const QString createLog =
        QStringLiteral("create table %1 (SEQ bigint not null, TABLE_NAME varchar(31) not null, "
                       "RECORD_ID integer not null, CHANGE_KIND char(1) not null, "
                       "USER_NAME varchar(63), CHANGED_AT timestamp not null, "
                       "constraint PK_%1 primary key (SEQ))")
            .arg(log);
    // The field rows go with their change when the log is pruned.
    const QString createFields =
        QStringLiteral("create table %1 (SEQ bigint not null, FIELD_NAME varchar(31) not null, "
                       "OLD_VALUE varchar(400) character set UTF8, "
                       "NEW_VALUE varchar(400) character set UTF8, "
                       "constraint PK_%1 primary key (SEQ, FIELD_NAME), "
                       "constraint FK_%1 foreign key (SEQ) references %2 (SEQ) on delete cascade)")
            .arg(fields, log);
    const QString sequence = QString::fromLatin1(kSequence);
    return {
        QStringLiteral("execute block as begin if (not exists(select 1 from RDB$GENERATORS "
                       "where RDB$GENERATOR_NAME = '%1')) then execute statement "
                       "'create sequence %1'; end")
            .arg(sequence),
        createTableIfMissing(log, createLog),
        createTableIfMissing(fields, createFields),
        QStringLiteral("execute block as begin if (not exists(select 1 from RDB$INDICES "
                       "where RDB$INDEX_NAME = 'CHANGE_LOG_AT')) then execute statement "
                       "'create index CHANGE_LOG_AT on %1 (CHANGED_AT)'; end")
            .arg(log),
        QStringLiteral("execute block as begin if (not exists(select 1 from RDB$INDICES "
                       "where RDB$INDEX_NAME = 'CHANGE_LOG_RECORD')) then execute statement "
                       "'create index CHANGE_LOG_RECORD on %1 (TABLE_NAME, RECORD_ID)'; end")
            .arg(log),
        // Members read the log; nobody but the triggers writes it.
        QStringLiteral("grant select on %1 to public").arg(log),
        QStringLiteral("grant select on %1 to public").arg(fields),
    };
}

// Four statements per logged table: the trigger, then insert on both log tables and usage of the
// sequence, granted to that trigger alone. Members were granted only select, so the trigger's own
// rights are what let it write.
QStringList createStatements()
{
    QStringList out;
    for (const Logged& t : logged()) {
        const QString name = triggerOf(t.table);
        out << trigger(t)
            << QStringLiteral("grant insert on %1 to trigger %2").arg(QLatin1String(kTable), name)
            << QStringLiteral("grant insert on %1 to trigger %2")
                   .arg(QLatin1String(kFieldTable), name)
            << QStringLiteral("grant usage on sequence %1 to trigger %2")
                   .arg(QLatin1String(kSequence), name);
    }
    return out;
}

// max(SEQ) is NULL on an empty log, so value_or(0) gives 0. Passing that to after() starts with
// the first change.
qint64 lastSeq(Transaction& transaction)
{
    const auto row = IntegerRow::read(
        transaction, QStringLiteral("select max(SEQ) from %1").arg(QLatin1String(kTable)), 1);
    return row[0].value_or(0);
}

// Paged by SEQ. For example, afterSeq 120 with limit 50 yields at most 50 rows from SEQ 121
// upward, and the last SEQ returned is the afterSeq for the next page. The limit goes into the SQL
// text, not a parameter.
std::vector<Change> after(Database& db, Transaction& transaction, qint64 afterSeq, int limit)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select first %1 SEQ, TABLE_NAME, RECORD_ID, CHANGE_KIND from %2 "
                             "where SEQ > :AFTER order by SEQ")
                  .arg(limit)
                  .arg(QLatin1String(kTable)));
    st.setParam(QStringLiteral("AFTER"), afterSeq);
    // Closes the statement on every way out, including when execute() or next() throws.
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<Change> out;
    while (st.next())
        out.push_back({st.field(0).toLongLong(), st.field(1).toString().trimmed(),
                       st.field(2).toInt(), st.field(3).toString().at(0)});
    return out;
}

// The left join gives one row per changed field, or a single row with NULL field columns for an
// insert, a delete, or an update whose logged fields did not differ.
std::vector<Entry> history(Database& db, Transaction& transaction, const QString& table,
                           int recordId)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select L.SEQ, L.CHANGE_KIND, L.USER_NAME, L.CHANGED_AT, "
                             "F.FIELD_NAME, F.OLD_VALUE, F.NEW_VALUE from %1 L "
                             "left join %2 F on F.SEQ = L.SEQ "
                             "where L.TABLE_NAME = :TABLE_NAME and L.RECORD_ID = :RECORD_ID "
                             "order by L.SEQ desc, F.FIELD_NAME")
                  .arg(QLatin1String(kTable), QLatin1String(kFieldTable)));
    st.setParam(QStringLiteral("TABLE_NAME"), table);
    st.setParam(QStringLiteral("RECORD_ID"), recordId);
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<Entry> out;
    while (st.next()) {
        const qint64 seq = st.field(0).toLongLong();
        // Rows with one SEQ are adjacent because of the order by, so a new Entry starts only when
        // SEQ changes. For example, SEQ 9 with TITLE and THEME changed gives one Entry with two
        // FieldChanges.
        if (out.empty() || out.back().seq != seq)
            out.push_back({seq,
                           st.field(1).toString().at(0),
                           st.field(2).toString().trimmed(),
                           st.field(3).toDateTime(),
                           {}});
        // A NULL FIELD_NAME is the empty side of the left join, so the Entry keeps no fields.
        if (st.field(4).isNull())
            continue;
        // The null flags are kept apart from the texts because toString() of a NULL gives an empty
        // text, the same as an empty value.
        const QVariant oldValue = st.field(5);
        const QVariant newValue = st.field(6);
        out.back().fields.push_back({st.field(4).toString().trimmed(), oldValue.toString(),
                                     newValue.toString(), oldValue.isNull(), newValue.isNull()});
    }
    return out;
}

} // namespace ChangeLog
