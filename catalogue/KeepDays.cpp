/*
 * Keeps the two keep-days settings as rows of a name/value table, one row per setting, keyed by
 * name. prepareStatements gives the table's creation and a grant of select to public. read scans
 * every row and takes only positive values for the two known names, so a missing, null, zero or
 * negative value leaves that field at its default in Days. write stores both rows in the caller's
 * transaction.
 */
#include "catalogue/KeepDays.h"

#include "catalogue/TableIfMissing.h"
#include "data/SqlStatement.h"

#include <QScopeGuard>

namespace KeepDays {

namespace {

const QString kLogName = QStringLiteral("LOG_DAYS");
const QString kBinName = QStringLiteral("BIN_DAYS");

QString table()
{
    return QString::fromLatin1(kTable);
}

void store(Database& db, Transaction& transaction, const QString& name, int value)
{
    SqlStatement st(db, transaction);
    // Updates the row with this NAME when there is one and inserts it otherwise, so writing again
    // never adds a second row for the same name.
    st.setSql(QStringLiteral("update or insert into %1 (NAME, INTVALUE) values (:NAME, :VALUE) "
                             "matching (NAME)")
                  .arg(table()));
    st.setParam(QStringLiteral("NAME"), name);
    st.setParam(QStringLiteral("VALUE"), value);
    st.execute();
}

} // namespace

QStringList prepareStatements()
{
    return {createTableIfMissing(
                table(), QStringLiteral("create table %1 (NAME varchar(31) not null, "
                                        "INTVALUE integer, constraint PK_%1 primary key (NAME))")
                             .arg(table())),
            QStringLiteral("grant select on %1 to public").arg(table())};
}

Days read(Database& db, Transaction& transaction)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select NAME, INTVALUE from %1").arg(table()));
    // Closes the statement however the loop ends, even when execute or next throws.
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    Days days;
    while (st.next()) {
        const QVariant value = st.field(1);
        // A stored LOG_DAYS of 0 is skipped here, so days.log stays at 365.
        if (value.isNull() || value.toInt() <= 0)
            continue;
        if (st.field(0).toString() == kLogName)
            days.log = value.toInt();
        else if (st.field(0).toString() == kBinName)
            days.bin = value.toInt();
    }
    return days;
}

void write(Database& db, Transaction& transaction, const Days& days)
{
    store(db, transaction, kLogName, days.log);
    store(db, transaction, kBinName, days.bin);
}

} // namespace KeepDays
