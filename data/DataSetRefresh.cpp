// The dataset's side of others' changes: rows read again by key, the views
// told row by row, the current record followed, a pending edit untouched.
#include "data/DataSet.h"

#include "data/DatabaseError.h"
#include "data/Transaction.h"

#include <algorithm>

QVariant DataSet::currentKey() const
{
    const int key = m_rows.keyCell();
    if (!isActive() || key < 0 || m_current < 0 || m_state == State::Insert)
        return {};
    const QVariant* cells = row(m_current);
    return cells ? cells[key] : QVariant();
}

DataSet::Refreshed DataSet::refreshKeys(const QVariantList& keys)
{
    Refreshed out;
    if (!isActive() || keys.isEmpty())
        return out;
    const QVariant current = currentKey();
    const bool editing = m_state == State::Edit;
    out.pendingChanged = editing && keys.contains(current);
    if (!m_rows.canRefreshByKey(keys.size())) {
        // A select that cannot be read by key runs again, unless a record is
        // pending: closing would post it.
        if (hasPendingRecord())
            return out;
        const int at = m_current;
        closeCursor();
        open();
        out.reread = true;
        if (!current.isNull() && m_rows.keyCell() >= 0) {
            if (const auto found = m_rows.find({{m_rows.keyCell(), current}})) {
                scrolledTo(*found);
                return out;
            }
        }
        if (at >= 0 && rowCount() > 0) {
            out.currentGone = !current.isNull();
            scrolledTo(std::min(at, rowCount() - 1));
        }
        return out;
    }
    const int wasAt = m_current;
    const RowStore::Refreshed steps =
        m_rows.refreshKeys(keys, editing ? current : QVariant(), current);
    if (steps.reset) {
        emit rowsReset();
    } else {
        for (const RowStore::Step& step : steps.steps) {
            if (step.kind == RowStore::Step::Removed)
                emit rowRemoved(step.row);
            else if (step.kind == RowStore::Step::Inserted)
                emit rowInserted(step.row);
            else
                emit rowChanged(step.row);
        }
    }
    const std::optional<int> now = current.isNull() ? std::nullopt : m_rows.loadedRowOf(current);
    if (m_state == State::Insert) {
        // The record being appended stays after the last row; the one that
        // was current before it follows its key.
        if (now)
            m_current = *now;
        else
            m_current = std::min(m_current, rowCount() - 1);
        return out;
    }
    if (editing) {
        if (now) {
            m_current = *now;
            m_rows.keep(*now);
        }
        return out;
    }
    if (now) {
        const bool changed = keys.contains(current) || *now != wasAt || steps.reset;
        m_bof = m_eof = false;
        if (changed)
            scrolledTo(*now);
        else
            runHook(m_afterScroll); // the counter follows the rows
        return out;
    }
    if (wasAt < 0 && rowCount() == 0)
        return out;
    out.currentGone = !current.isNull();
    const int next = std::clamp(wasAt, 0, rowCount() - 1);
    m_bof = m_eof = rowCount() == 0;
    scrolledTo(rowCount() > 0 ? next : -1);
    return out;
}
