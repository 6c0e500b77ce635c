// The dataset's side of the lost-update check (RowCheck): the check before
// a write, and the recovery after a conflict, which reads the record as the
// database holds it now and lets the user keep either side.
#include "data/DataSet.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>

// Does nothing unless the update check is on and a row check has been recorded. The check
// statement is built once, on first use, and reused for later writes on the same database and
// transaction.
void DataSet::verifyUnchanged()
{
    if (!m_updateCheck || m_rowCheck.isEmpty())
        return;
    if (!m_checkStatement)
        m_checkStatement = std::make_unique<SqlStatement>(m_database, m_transaction);
    m_rowCheck.verify(*m_checkStatement, currentCells());
}

// Reads the current record again through the Refresh statement and returns it as a full row of
// m_stride cells. It returns nullopt when there is no current record, no refresh SQL, or the
// refresh finds no row, for example when the record was deleted.
std::optional<std::vector<QVariant>> DataSet::storedRecord()
{
    checkActive();
    if (m_current < 0 || m_sql[int(Statement::Refresh)].isEmpty())
        return std::nullopt;
    const QVariant* cells = currentCells();
    // The copy supplies the values bound as parameters and is the row that readBack then
    // overwrites.
    std::vector<QVariant> stored(cells, cells + m_stride);
    SqlStatement& refresh = statementFor(Statement::Refresh);
    bindParams(refresh, stored.data(), stored.data());
    // The refresh runs inside the dataset's transaction, which is started here if it has not been
    // yet.
    m_transaction.ensureStarted();
    refresh.execute();
    // The guard closes the cursor on every way out, including the early return and a throw from
    // readBack.
    const auto closeRefresh = qScopeGuard([&refresh] { refresh.close(); });
    if (!refresh.next())
        return std::nullopt;
    readBack(refresh, stored);
    if (m_stride > m_columns)
        stored[size_t(m_columns)] = QVariant(); // blob ids read with it
    return stored;
}

// Lists the fields whose current cells differ from a stored row. Two nulls count as equal, and
// blob cells that differ count as unchanged when their contents match. The list is empty when
// there is no current record.
QList<Field*> DataSet::fieldsChangedIn(const std::vector<QVariant>& stored)
{
    QList<Field*> changed;
    if (m_current < 0)
        return changed;
    const QVariant* read = currentCells();
    for (const auto& f : m_fields) {
        const QVariant& was = read[f->column()];
        const QVariant& now = stored[size_t(f->column())];
        if (was == now || (was.isNull() && now.isNull()))
            continue;
        if (f->isBlob() && blobContents(was) == blobContents(now))
            continue;
        changed << f.get();
    }
    return changed;
}

void DataSet::rebaseOn(const std::vector<QVariant>& stored)
{
    checkActive();
    // A row of the wrong width is ignored rather than written into the store.
    if (m_current < 0 || stored.size() != size_t(m_stride))
        return;
    m_rows.setRow(m_current, stored);
}

// Takes the stored side of a conflict. A pending insert is cancelled. Otherwise pending edits are
// dropped and the row takes the stored values, or the row is dropped when no stored record exists.
void DataSet::revertToStored(const std::optional<std::vector<QVariant>>& stored)
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_current < 0)
        return;
    m_buffer.clear();
    setState(State::Browse);
    if (stored) {
        rebaseOn(*stored);
        // Views repaint the row and bound controls reread the record once the rebase is done.
        emit rowChanged(m_current);
        notifyRecord();
        return;
    }
    dropCurrentRow();
}
