/*
 * Holds the rows of a dataset's select in a map keyed by position, and reads them in one of two
 * ways. With no filter, and when RowWindows can plan the select over indexes in both directions,
 * only the count is read at open. Rows then come on demand in windows, by key or by position, and
 * far rows are dropped as the map grows. Otherwise a cursor is read forward, with any filter
 * applied on the client. Blob ids can be left out of the first read and fetched later by key; such
 * rows carry an extra marker cell that stays non-null while their ids are unread.
 */
#include "data/RowStore.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/IntegerRow.h"
#include "data/KeptCount.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>
#include <algorithm>
#include <utility>

namespace {

// Rows a window read brings, and the rows kept before those far from the
// rows in use are dropped.
constexpr int kWindow = 200;
// The first window after opening holds a screenful or two: over a slow link
// every batch of rows costs a round trip before anything is shown.
constexpr int kFirstWindow = 60;
// Past kMaxKept loaded rows, dropFarRows trims the map to kKeptAfterDrop, so one trim frees 2000
// rows instead of one row per load.
constexpr size_t kMaxKept = 6000;
constexpr size_t kKeptAfterDrop = 4000;
// Rows whose blob ids one statement reads again.
constexpr int kBlobBatch = 32;

// Two NULLs match, a NULL never matches a value, and non-null values compare with QVariant
// equality.
bool sameValue(const QVariant& cell, const QVariant& value)
{
    return cell.isNull() ? value.isNull() : (!value.isNull() && cell == value);
}

} // namespace

RowStore::RowStore(Database& database, Transaction& transaction)
    : m_database(database), m_transaction(transaction)
{
}

RowStore::~RowStore() = default;

// Each kind of statement has its own slot, created on first use and then reused with its text set
// again.
SqlStatement& RowStore::statement(std::unique_ptr<SqlStatement>& slot, const QString& sql)
{
    if (!slot)
        slot = std::make_unique<SqlStatement>(m_database, m_transaction);
    slot->setSql(sql);
    return *slot;
}

// Parameters named LXW_ are added by the window statements and set by the caller. Every other
// parameter must have a value in the source's params, else DatabaseError.
void RowStore::bindSelectParams(SqlStatement& st) const
{
    for (const QString& name : st.paramNames()) {
        if (name.startsWith(QLatin1String("LXW_")))
            continue;
        const auto value = m_source.params.constFind(name);
        if (value == m_source.params.constEnd())
            throw DatabaseError(QStringLiteral("パラメーター %1 の値がありません。").arg(name));
        st.setParam(name, *value);
    }
}

void RowStore::open(const Source& source)
{
    close();
    m_source = source;
    m_columns = int(source.columns.size());
    m_transaction.ensureStarted();
    // A filter runs on the client for each fetched row, so a filtered select is always read by
    // cursor.
    RowWindows windows =
        source.filter ? RowWindows()
                      : RowWindows::plan(source.selectText, source.columns, source.primaryKey);
    m_blobs = DeferredBlobs::plan(source.selectText, source.columns, source.primaryKey);
    m_stride = m_columns + (m_blobs.isEmpty() ? 0 : 1);
    planRefresh();
    // In windowed mode nothing more is read now but the count. m_complete is true because no
    // cursor is left to drain, and the first window is small.
    if (!windows.isEmpty() && windowsIndexed(windows)) {
        m_windows = std::move(windows);
        m_windowSize = kFirstWindow;
        m_count = countRows();
        m_complete = true;
        return;
    }
    // With deferred blobs the cursor runs the fetch statement without blob columns. The caller's
    // prepared statement is reused only when it would run the select text itself.
    m_cursorWithoutBlobs = !m_blobs.isEmpty();
    // The caller's statement of the same text is prepared already: over a
    // slow link a second prepare would cost a round trip.
    m_reading =
        !m_cursorWithoutBlobs && source.prepared
            ? source.prepared
            : &statement(m_cursor, m_cursorWithoutBlobs ? m_blobs.fetchSql : source.selectText);
    SqlStatement& cursor = *m_reading;
    bindSelectParams(cursor);
    cursor.execute();
    m_count = 0;
    m_complete = false;
    // Reads the first row, if there is one, before open returns.
    fetchUntil(0);
}

void RowStore::close()
{
    if (m_reading)
        m_reading->close();
    m_reading = nullptr;
    m_rows.clear();
    m_windows = RowWindows();
    m_blobs = DeferredBlobs();
    m_cursorWithoutBlobs = false;
    m_count = 0;
    m_kept = -1;
    m_keyCell = -1;
    m_byKeySql.clear();
    m_orderCells.clear();
    m_complete = true;
}

bool RowStore::windowsIndexed(const RowWindows& windows)
{
    // Reading windows without an index would sort the table for each one:
    // only an ascending and a descending index on exactly the order will do.
    bool ascending = false;
    bool descending = false;
    for (const SchemaFacts::Index& index :
         m_database.schemaFacts(m_transaction).indexes(windows.relation)) {
        if (index.active && index.columns == windows.orderColumns)
            (index.descending ? descending : ascending) = true;
    }
    return ascending && descending;
}

bool RowStore::fetchNext()
{
    if (m_complete)
        return false;
    SqlStatement& cursor = *m_reading;
    // Rows the filter rejects are counted in m_rowsRead but not stored, and the loop moves to the
    // next one, so stored positions stay consecutive.
    while (cursor.next()) {
        std::vector<QVariant> cells;
        cells.reserve(size_t(m_stride));
        if (!m_cursorWithoutBlobs) {
            for (int c = 0; c < m_columns; ++c)
                cells.push_back(cursor.field(c));
            if (m_stride > m_columns)
                cells.push_back(QVariant()); // blob ids read with the row
        } else {
            // Blob cells stay empty; the row's last cell marks them as not read yet.
            for (int source : m_blobs.cellSources)
                cells.push_back(source < 0 ? QVariant() : cursor.field(source));
            cells.push_back(true);
        }
        ++m_rowsRead;
        if (m_source.filter && !m_source.filter(cells.data()))
            continue;
        m_rows.emplace(m_count++, std::move(cells));
        return true;
    }
    cursor.close();
    m_complete = true;
    return false;
}

bool RowStore::fetchUntil(int r)
{
    if (r < 0)
        return false;
    // For example, r = 5 with 3 rows loaded fetches until 6 rows are kept or the cursor ends. The
    // result says whether row r exists.
    while (!m_complete && m_count <= r)
        fetchNext();
    return r < m_count;
}

void RowStore::loadAll()
{
    if (isWindowed()) {
        // Each missing row reads a whole window, so rows loaded by that window are skipped on
        // later passes.
        for (int r = 0; r < m_count; ++r)
            if (!isLoaded(r))
                loadWindow(r);
        return;
    }
    while (fetchNext()) {
    }
}

void RowStore::load(int first, int last)
{
    first = std::max(first, 0);
    if (!isWindowed()) {
        fetchUntil(last);
        // last is clamped only after fetching, since in cursor mode the count is known only as far
        // as rows have been read.
        loadBlobIds(first, std::min(last, m_count - 1));
        return;
    }
    last = std::min(last, m_count - 1);
    for (int r = first; r <= last; ++r)
        if (!isLoaded(r))
            loadWindow(r);
    loadBlobIds(first, last);
    // The middle of the requested range decides which end loses rows.
    dropFarRows(first + (last - first) / 2);
}

void RowStore::blobIdsExpired()
{
    if (m_blobs.isEmpty())
        return;
    // Setting the marker on every kept row makes the next load read their blob ids again.
    for (auto& [position, cells] : m_rows)
        cells[size_t(m_columns)] = true;
}

const QVariant* RowStore::row(int r) const
{
    const auto it = m_rows.find(r);
    return it == m_rows.end() ? nullptr : it->second.data();
}

QVariant RowStore::keyOf(int r) const
{
    const QVariant* cells = row(r);
    const int key = isWindowed() ? m_windows.keyCell : m_keyCell;
    // A key cell of -1 gives a null key.
    return cells && key >= 0 ? cells[key] : QVariant();
}

void RowStore::loadBlobIds(int first, int last)
{
    if (m_blobs.isEmpty())
        return;
    std::vector<int> unread;
    // Only rows that are in the map and still carry the marker need ids.
    for (auto it = m_rows.lower_bound(first); it != m_rows.end() && it->first <= last; ++it)
        if (!it->second[size_t(m_columns)].isNull())
            unread.push_back(it->first);
    // Rows go in batches of up to kBlobBatch: 70 rows become 32, 32 and 6.
    for (size_t i = 0; i < unread.size(); i += kBlobBatch)
        readBlobIds(
            std::vector<int>(unread.begin() + qsizetype(i),
                             unread.begin() + qsizetype(std::min(unread.size(), i + kBlobBatch))));
}

void RowStore::readBlobIds(const std::vector<int>& rows)
{
    m_transaction.ensureStarted();
    // Batching needs a single key column, because one statement takes 32 key parameters. With a
    // composite key each row runs its own statement with K0, K1 and so on.
    const bool batched = m_blobs.keyColumns.size() == 1;
    SqlStatement& st =
        statement(m_blobIds, batched ? m_blobs.batchSql(kBlobBatch) : m_blobs.blobSql);
    // Writes each blob column's id, or null when the row was not found, then clears the marker.
    const auto readOne = [this, &st](std::vector<QVariant>* cells, const QVariant* found) {
        for (size_t b = 0; b < m_blobs.blobColumns.size(); ++b)
            (*cells)[size_t(m_blobs.blobColumns[b])] = found ? found[b] : QVariant();
        (*cells)[size_t(m_columns)] = QVariant();
    };
    if (!batched) {
        for (int r : rows) {
            std::vector<QVariant>& cells = m_rows.at(r);
            for (size_t k = 0; k < m_blobs.keyColumns.size(); ++k)
                st.setParam(QStringLiteral("K%1").arg(k), cells[size_t(m_blobs.keyColumns[k])]);
            st.execute();
            const auto closer = qScopeGuard([&st] { st.close(); });
            std::vector<QVariant> values;
            if (st.next())
                for (size_t b = 0; b < m_blobs.blobColumns.size(); ++b)
                    values.push_back(st.field(int(b)));
            readOne(&cells, values.empty() ? nullptr : values.data());
        }
        return;
    }
    // One statement for the batch; the last key stands in for missing ones.
    const size_t keyCell = size_t(m_blobs.keyColumns.front());
    // Unused parameter slots repeat the batch's last key: for 6 rows, K6 to K31 all get the sixth
    // row's key.
    for (int i = 0; i < kBlobBatch; ++i)
        st.setParam(QStringLiteral("K%1").arg(i),
                    m_rows.at(rows[std::min(size_t(i), rows.size() - 1)])[keyCell]);
    st.execute();
    const auto closer = qScopeGuard([&st] { st.close(); });
    std::map<QString, std::vector<QVariant>> byKey;
    while (st.next()) {
        std::vector<QVariant> values;
        for (size_t b = 0; b < m_blobs.blobColumns.size(); ++b)
            values.push_back(st.field(int(b) + 1));
        // Results are matched by the key's text. The first column is the key and the blob ids
        // follow in order.
        byKey[st.field(0).toString()] = std::move(values);
    }
    // A row that is gone has no blobs: never another row's.
    for (int r : rows) {
        std::vector<QVariant>& cells = m_rows.at(r);
        const auto found = byKey.find(cells[keyCell].toString());
        readOne(&cells, found == byKey.end() ? nullptr : found->second.data());
    }
}

int RowStore::readInto(SqlStatement& st, int first, bool reversed)
{
    bindSelectParams(st);
    st.execute();
    const auto closer = qScopeGuard([&st] { st.close(); });
    int read = 0;
    // A reversed read walks back from first. The loop stops at either end of the count or when the
    // statement runs out of rows.
    for (int r = first; r >= 0 && r < m_count && st.next(); r += reversed ? -1 : 1) {
        ++read;
        ++m_rowsRead;
        // A row that is already loaded still counts toward read, so the caller sees how many rows
        // the statement gave.
        if (isLoaded(r))
            continue; // a row in use keeps the values it was read with
        std::vector<QVariant> cells;
        cells.reserve(size_t(m_stride));
        for (int c = 0; c < m_columns; ++c)
            cells.push_back(st.field(c));
        if (m_stride > m_columns)
            cells.push_back(QVariant()); // blob ids read with the row
        m_rows.emplace(r, std::move(cells));
    }
    return read;
}

void RowStore::loadWindow(int r)
{
    if (r < 0 || r >= m_count)
        return;
    // Only the first window uses kFirstWindow; every later one uses kWindow.
    const int size = std::exchange(m_windowSize, kWindow);
    // With size 200, r = 1000 and a count of 5000, the window is 950 to 1149. For r = 4990, e
    // stops at 4999 and s moves back to 4800. The two loops then shrink the window past loaded
    // rows at its ends, never past r.
    int s = std::max(0, r - size / 4);
    int e = std::min(m_count - 1, s + size - 1);
    s = std::max(0, e - size + 1);
    while (s < r && isLoaded(s))
        ++s;
    while (e > r && isLoaded(e))
        --e;
    const int wanted = e - s + 1;
    m_transaction.ensureStarted();
    // Next to a row already read, the window starts at that row's key: its
    // neighbours follow in the order even when others have added or
    // removed rows elsewhere since the count.
    if (s > 0 && isLoaded(s - 1)) {
        SqlStatement& st = statement(m_after, m_windows.afterSql);
        st.setParam(QStringLiteral("LXW_KEY"), keyOf(s - 1));
        st.setParam(QStringLiteral("LXW_COUNT"), wanted);
        const int read = readInto(st, s, false);
        // When an after-key read reaching the end of the count gives fewer rows than wanted, the
        // count shrinks to the rows found.
        if (read > 0 && read < wanted && e == m_count - 1)
            m_count = s + read; // rows at the end went away
        // Zero rows means the key row itself is gone, so the before-key read or a read by position
        // is tried next.
        if (read > 0)
            return;
    }
    if (e + 1 < m_count && isLoaded(e + 1)) {
        SqlStatement& st = statement(m_before, m_windows.beforeSql);
        st.setParam(QStringLiteral("LXW_KEY"), keyOf(e + 1));
        st.setParam(QStringLiteral("LXW_COUNT"), wanted);
        if (readInto(st, e, true) > 0)
            return;
    }
    // By position, from the nearer end.
    if (s <= m_count - 1 - e) {
        SqlStatement& st = statement(m_ascending, m_windows.ascendingSql);
        st.setParam(QStringLiteral("LXW_FROM"), s + 1);
        st.setParam(QStringLiteral("LXW_TO"), e + 1);
        readInto(st, s, false);
    } else {
        SqlStatement& st = statement(m_descending, m_windows.descendingSql);
        st.setParam(QStringLiteral("LXW_FROM"), m_count - e);
        st.setParam(QStringLiteral("LXW_TO"), m_count - s);
        readInto(st, e, true);
    }
    if (!isLoaded(r)) {
        // Fewer rows than counted: others have deleted some since.
        m_count = std::min(m_count, countRows());
        // Loaded rows beyond the new count are discarded.
        m_rows.erase(m_rows.lower_bound(m_count), m_rows.end());
    }
}

int RowStore::countRows()
{
    // The kept count is used only for a whole-table read. More than kFoldAfter delta rows triggers
    // a fold, and the count already read is still the one returned.
    if (m_source.keptCount && m_windows.wholeTable) {
        // No parameters: one round trip, where a prepared count costs two.
        const auto row = IntegerRow::read(m_transaction, KeptCount::sumSql(m_windows.relation), 2);
        if (row[1].value_or(0) > KeptCount::kFoldAfter)
            KeptCount::fold(m_database, m_windows.relation);
        return int(row[0].value_or(0));
    }
    SqlStatement& count =
        statement(m_counter, m_source.countSql.isEmpty() ? m_windows.countSql : m_source.countSql);
    bindSelectParams(count);
    count.execute();
    const auto closer = qScopeGuard([&count] { count.close(); });
    return count.next() ? count.field(0).toInt() : 0;
}

void RowStore::dropFarRows(int centre)
{
    if (m_rows.size() <= kMaxKept)
        return;
    while (m_rows.size() > kKeptAfterDrop) {
        auto low = m_rows.begin();
        auto high = std::prev(m_rows.end());
        if (low->first == m_kept)
            ++low;
        if (high->first == m_kept && high != m_rows.begin())
            --high;
        if (low == m_rows.end() || low->first > high->first)
            return;
        // The end farther from centre loses a row, and m_kept is never dropped. With centre 3000,
        // lowest 100 and highest 5000, 2900 > 2000, so the lowest goes.
        if (centre - low->first > high->first - centre)
            m_rows.erase(low);
        else
            m_rows.erase(high);
    }
}

void RowStore::setRow(int r, std::vector<QVariant> cells)
{
    m_rows[r] = std::move(cells);
}

void RowStore::insertRow(int r, std::vector<QVariant> cells)
{
    // The map is rebuilt with each row at or after r moved up one position, and m_kept follows its
    // row.
    std::map<int, std::vector<QVariant>> shifted;
    for (auto& [position, row] : m_rows)
        shifted.emplace(position >= r ? position + 1 : position, std::move(row));
    shifted.emplace(r, std::move(cells));
    m_rows.swap(shifted);
    ++m_count;
    if (m_kept >= r)
        ++m_kept;
}

void RowStore::removeRow(int r)
{
    if (r < 0 || r >= m_count)
        return;
    // Later rows move down one. If the kept row is the one removed, m_kept becomes -1.
    std::map<int, std::vector<QVariant>> shifted;
    for (auto& [position, row] : m_rows)
        if (position != r)
            shifted.emplace(position > r ? position - 1 : position, std::move(row));
    m_rows.swap(shifted);
    --m_count;
    if (m_kept > r)
        --m_kept;
    else if (m_kept == r)
        m_kept = -1;
}

std::optional<int> RowStore::find(const std::vector<std::pair<int, QVariant>>& cells)
{
    if (!isWindowed()) {
        // In cursor mode rows are scanned in order, fetching more as needed and comparing each
        // given cell with sameValue.
        for (int r = 0; fetchUntil(r); ++r) {
            const QVariant* values = row(r);
            const bool match = std::all_of(cells.begin(), cells.end(), [values](const auto& c) {
                return sameValue(values[c.first], c.second);
            });
            if (match)
                return r;
        }
        return std::nullopt;
    }
    QStringList columns;
    for (const auto& c : cells)
        columns << m_source.columns[size_t(c.first)].origin;
    m_transaction.ensureStarted();
    // In windowed mode the server finds the first matching row's key by the columns' origin names,
    // and the position is then worked out from that key.
    SqlStatement& find = statement(m_find, m_windows.findSql(columns));
    for (size_t i = 0; i < cells.size(); ++i)
        find.setParam(QStringLiteral("LXW_V%1").arg(i), cells[i].second);
    bindSelectParams(find);
    find.execute();
    QVariant key;
    {
        const auto closer = qScopeGuard([&find] { find.close(); });
        if (!find.next())
            return std::nullopt;
        key = find.field(0);
    }
    for (const auto& [at, values] : m_rows)
        if (values[size_t(m_windows.keyCell)] == key)
            return at;
    // Counted from the nearer end: the rows after it, as far as a few
    // windows, else all the rows before it.
    const auto countWith = [this, &key](std::unique_ptr<SqlStatement>& slot, const QString& sql) {
        SqlStatement& st = statement(slot, sql);
        st.setParam(QStringLiteral("LXW_KEY"), key);
        bindSelectParams(st);
        st.execute();
        const auto closer = qScopeGuard([&st] { st.close(); });
        return st.next() ? st.field(0).toInt() : -1;
    };
    int r = -1;
    const int after = countWith(m_nearEnd, m_windows.nearEndSql);
    // If fewer than kNearEnd rows follow the key, the position is counted from the end: a count of
    // 5000 with 3 rows after gives 4996. Otherwise the rows before the key are counted.
    if (after >= 0 && after < RowWindows::kNearEnd)
        r = m_count - 1 - after;
    else
        r = countWith(m_position, m_windows.positionSql);
    if (r < 0 || r >= m_count)
        return std::nullopt;
    load(r, r);
    // Others' inserts and deletes can shift positions, so the key is checked at r and the loaded
    // rows are searched when it is not there.
    if (keyOf(r) == key)
        return r;
    for (const auto& [at, values] : m_rows)
        if (values[size_t(m_windows.keyCell)] == key)
            return at;
    return std::nullopt;
}
