/*
 * Deletes old rows from the photo bin and the change log, measuring age against the server's
 * CURRENT_TIMESTAMP. Day counts come from KeepDays. The deletes run in batches, each batch
 * committed in its own transaction. run reads both day counts and prunes the log before the bin;
 * within the log, changed fields go before their entries. Progress receives the running total
 * removed for each part.
 */
#include "catalogue/CataloguePrune.h"

#include "catalogue/KeepDays.h"
#include "catalogue/PhotoBin.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>

namespace {

const QString kLog = QStringLiteral("CHANGE_LOG");
const QString kLogField = QStringLiteral("CHANGE_LOG_FIELD");

// The server's clock decides what is old: members' clocks may disagree.
QString olderThan(const QString& column)
{
    // With DAYS 30, it matches rows stamped more than 30 days before the server's current time.
    return QStringLiteral("%1 < dateadd(-cast(:DAYS as integer) day to CURRENT_TIMESTAMP)")
        .arg(column);
}

// Runs the batch delete (with the parameter DAYS) until it removes fewer
// rows than a batch, each batch committed; returns the rows removed.
qint64 inBatches(Database& db, const QString& deleteSql, int days, const QString& part,
                 const CataloguePrune::Progress& progress)
{
    qint64 removed = 0;
    for (;;) {
        Transaction tr(db);
        // nowait makes a locked row raise an error at once rather than block the batch.
        tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                      QStringLiteral("nowait")});
        SqlStatement st(db, tr);
        st.setSql(deleteSql);
        st.setParam(QStringLiteral("DAYS"), days);
        st.execute();
        const unsigned count = st.rowsAffected();
        tr.commit();
        removed += count;
        if (progress)
            progress(part, removed);
        // With a batch of 1000, 2500 rows take passes of 1000, 1000 and 500. Exactly 2000 take
        // 1000, 1000 and then an empty pass.
        if (count < unsigned(CataloguePrune::kBatch))
            return removed;
    }
}

} // namespace

qint64 CataloguePrune::pruneBin(Database& db, int days, const Progress& progress)
{
    return inBatches(
        db,
        QStringLiteral("delete from %1 where %2 rows %3")
            .arg(QLatin1String(PhotoBin::kTable), olderThan(QStringLiteral("DELETED_AT")))
            .arg(kBatch),
        days, kBinPart, progress);
}

qint64 CataloguePrune::binCount(Database& db, Transaction& transaction, int days)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select count(*) from %1 where %2")
                  .arg(QLatin1String(PhotoBin::kTable), olderThan(QStringLiteral("DELETED_AT"))));
    st.setParam(QStringLiteral("DAYS"), days);
    // Closes the statement on return and on an exception alike.
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    // 0 when the query returns no row.
    return st.next() ? st.field(0).toLongLong() : 0;
}

qint64 CataloguePrune::pruneLog(Database& db, int days, const Progress& progress)
{
    bool hasFields = false;
    {
        Transaction tr(db);
        tr.ensureStarted(); // the facts may be known already, read nothing
        const SchemaFacts& facts = db.schemaFacts(tr);
        const bool hasLog = facts.hasRelation(kLog);
        hasFields = facts.hasRelation(kLogField);
        tr.commit();
        // -1 means there is no log table, which is distinct from 0 rows removed.
        if (!hasLog)
            return -1;
    }
    // The changed fields first: an entry never loses them while it stays.
    if (hasFields)
        inBatches(db,
                  QStringLiteral("delete from %1 F where exists (select 1 from %2 L "
                                 "where L.SEQ = F.SEQ and %3) rows %4")
                      .arg(kLogField, kLog, olderThan(QStringLiteral("L.CHANGED_AT")))
                      .arg(kBatch),
                  days, kLogPart, {});
    // The field pass reports no progress; only this pass does, under the same part name.
    return inBatches(db,
                     QStringLiteral("delete from %1 where %2 rows %3")
                         .arg(kLog, olderThan(QStringLiteral("CHANGED_AT")))
                         .arg(kBatch),
                     days, kLogPart, progress);
}

CataloguePrune::Result CataloguePrune::run(Database& db, const Progress& progress)
{
    KeepDays::Days days;
    {
        Transaction tr(db);
        // The day counts are read and committed before any delete starts.
        days = KeepDays::read(db, tr);
        tr.commit();
    }
    Result result;
    // The log is pruned before the bin.
    result.log = pruneLog(db, days.log, progress);
    result.bin = pruneBin(db, days.bin, progress);
    return result;
}
