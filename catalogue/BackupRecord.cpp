/*
 * Reads and writes a one-row table holding the time and the server user of the last backup. It
 * also works out the database's creation time in UTC and builds the reminder and description
 * texts. Each database function runs its own transaction and commits it before returning. Times go
 * into the table as UTC, and asUtc relabels what is read back without converting it.
 */
#include "catalogue/BackupRecord.h"

#include "data/SqlStatement.h"
#include "data/Transaction.h"

namespace BackupRecord {

namespace {

// Read-only and read-committed; nowait makes a lock conflict fail at once instead of waiting. Used
// by read and createdAt.
const QStringList kReadOnly{QStringLiteral("read"), QStringLiteral("read_committed"),
                            QStringLiteral("rec_version"), QStringLiteral("nowait")};

// TIMESTAMP columns carry no zone: the fields are UTC by this table's rule.
QDateTime asUtc(const QVariant& value)
{
    // Relabels without shifting: a stored 09:00 becomes 09:00 UTC.
    const QDateTime stored = value.toDateTime();
    return QDateTime(stored.date(), stored.time(), Qt::UTC);
}

QString table()
{
    return QString::fromLatin1(kTable);
}

} // namespace

QStringList createStatements()
{
    return {QStringLiteral("CREATE TABLE %1 (MADE_AT TIMESTAMP NOT NULL, "
                           "MADE_BY VARCHAR(63) NOT NULL)")
                .arg(table()),
            QStringLiteral("GRANT SELECT ON %1 TO PUBLIC").arg(table())};
}

std::optional<Entry> read(Database& db)
{
    Transaction tr(db);
    tr.setParams(kReadOnly);
    tr.start();
    SqlStatement st(db, tr);
    // Ordered newest first, so the latest row is taken even if more than one exists.
    st.setSql(QStringLiteral("select first 1 MADE_AT, MADE_BY from %1 order by MADE_AT desc")
                  .arg(table()));
    st.execute();
    std::optional<Entry> entry;
    if (st.next())
        entry = Entry{asUtc(st.field(0)), st.field(1).toString().trimmed()};
    st.close();
    tr.commit();
    return entry;
}

void write(Database& db, const QDateTime& madeAt)
{
    Transaction tr(db);
    // Delete and insert share one transaction, so readers see either the old row or the new one.
    tr.setParams({QStringLiteral("concurrency"), QStringLiteral("wait")});
    tr.start();
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("delete from %1").arg(table()));
    st.execute();
    st.close();
    st.setSql(QStringLiteral("insert into %1 (MADE_AT, MADE_BY) values (:MADE_AT, CURRENT_USER)")
                  .arg(table()));
    // Converted to UTC here, which is what asUtc assumes on reading.
    st.setParam(QStringLiteral("MADE_AT"), madeAt.toUTC());
    st.execute();
    st.close();
    tr.commit();
}

QDateTime createdAt(Database& db)
{
    Transaction tr(db);
    tr.setParams(kReadOnly);
    tr.start();
    SqlStatement st(db, tr);
    // The engine keeps the creation time in the server's local time; the
    // server's clock read at once gives its distance from UTC.
    st.setSql(QStringLiteral("select MON$CREATION_DATE, current_timestamp from MON$DATABASE"));
    st.execute();
    const QDateTime utcNow = QDateTime::currentDateTimeUtc();
    QDateTime created;
    if (st.next()) {
        // Example: the server reads 18:00 while UTC is 09:00:07, so offset is -32393 s. That
        // rounds to -36 quarter hours, -32400 s, and a creation time read as 18:00 becomes 09:00
        // UTC.
        const qint64 offset = asUtc(st.field(1)).secsTo(utcNow);
        // Whole quarter hours: zones are, and the query's own time is not.
        const qint64 zone = qRound64(double(offset) / 900.0) * 900;
        created = asUtc(st.field(0)).addSecs(zone);
    }
    st.close();
    tr.commit();
    return created;
}

QString reminder(const std::optional<Entry>& last, const QDateTime& created, const QDateTime& now,
                 int days)
{
    // A day count of 0 or less turns the reminder off.
    if (days <= 0)
        return {};
    // Without a backup, the creation time is measured; an invalid one gives no reminder.
    const QDateTime since = last ? last->madeAt : created;
    // With days 30, a backup on 1 March and now 31 March at the same hour, addDays equals now,
    // which is not later, so the reminder is given.
    if (!since.isValid() || since.addDays(days) > now)
        return {};
    if (!last)
        return QStringLiteral("このカタログはまだ一度もバックアップされていません。\r\n"
                              "ユーザー管理プログラムの［バックアップ］ボタンか、"
                              "luxnote-catalogue --backup でバックアップを取ってください。");
    // The day count comes from daysTo, which counts calendar days between the two dates.
    return QStringLiteral("最後のバックアップから%1日が過ぎています（%2）。\r\n"
                          "ユーザー管理プログラムの［バックアップ］ボタンか、"
                          "luxnote-catalogue --backup でバックアップを取ってください。")
        .arg(last->madeAt.daysTo(now))
        .arg(describe(last));
}

QString describe(const std::optional<Entry>& last)
{
    if (!last)
        return QStringLiteral("まだありません");
    // Stored as UTC but shown in the machine's local time.
    return last->madeAt.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm")) +
           QStringLiteral("（") + last->madeBy + QStringLiteral("）");
}

} // namespace BackupRecord
