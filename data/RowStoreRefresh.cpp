// The rows of a RowStore read again by key, for changes others have made:
// each changed row leaves its old place and comes back, if the select still
// shows it, at the place the order gives it now.
#include "data/RowStore.h"

#include "data/DatabaseError.h"
#include "data/SelectText.h"
#include "data/SqlIdentifier.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>
#include <algorithm>
#include <climits>

namespace {

// More changed rows than this are not followed one by one (two statements
// each): the rows read are let go instead, and views read their windows again.
constexpr int kManyKeys = 48;

// The cells after the columns mark blob ids as unread: not values.
bool sameCells(const std::vector<QVariant>& held, const std::vector<QVariant>& read, int columns)
{
    for (size_t c = 0; c < size_t(columns) && c < held.size() && c < read.size(); ++c) {
        const QVariant& a = held[c];
        const QVariant& b = read[c];
        if (a.isNull() != b.isNull() || (!a.isNull() && a != b))
            return false;
    }
    return true;
}

bool sameKey(const QVariant& a, const QVariant& b)
{
    return !a.isNull() && !b.isNull() && a == b;
}

} // namespace

void RowStore::planRefresh()
{
    m_keyCell = -1;
    m_byKeySql.clear();
    m_orderCells.clear();
    const auto select = SelectText::parse(m_source.selectText);
    if (!select || m_source.primaryKey.size() != 1 ||
        select->items.size() != qsizetype(m_source.columns.size()))
        return;
    const QString relation = DeferredBlobs::relationOf(m_source.columns);
    for (int c = 0; c < m_columns && m_keyCell < 0; ++c)
        if (m_source.columns[size_t(c)].relation == relation &&
            m_source.columns[size_t(c)].origin == m_source.primaryKey.constFirst())
            m_keyCell = c;
    if (m_keyCell < 0)
        return;
    m_byKeySql =
        QStringLiteral("select ") + select->items.join(QStringLiteral(", ")) + u'\n' +
        select->sourceWhere(QStringLiteral("%1 = :LXW_RKEY")
                                .arg(SqlIdentifier::quoted(m_source.primaryKey.constFirst())));
    const RowWindows order =
        RowWindows::plan(m_source.selectText, m_source.columns, m_source.primaryKey);
    m_orderCells = order.orderCells;
}

bool RowStore::canRefreshByKey(qsizetype keys) const
{
    // Without a known order a cursor could not place a row it has not read;
    // many rows are read again faster by the cursor itself.
    return !m_byKeySql.isEmpty() && (isWindowed() || (!m_orderCells.empty() && keys <= kManyKeys));
}

std::optional<int> RowStore::loadedRowOf(const QVariant& key) const
{
    if (m_keyCell < 0)
        return std::nullopt;
    for (const auto& [position, cells] : m_rows)
        if (sameKey(cells[size_t(m_keyCell)], key))
            return position;
    return std::nullopt;
}

std::optional<std::vector<QVariant>> RowStore::readByKey(const QVariant& key)
{
    SqlStatement& st = statement(m_byKey, m_byKeySql);
    bindSelectParams(st);
    st.setParam(QStringLiteral("LXW_RKEY"), key);
    st.execute();
    const auto closer = qScopeGuard([&st] { st.close(); });
    if (!st.next())
        return std::nullopt;
    std::vector<QVariant> cells;
    cells.reserve(size_t(m_stride));
    for (int c = 0; c < m_columns; ++c)
        cells.push_back(st.field(c));
    if (m_stride > m_columns)
        cells.push_back(QVariant()); // blob ids read with the row
    ++m_rowsRead;
    if (m_source.filter && !m_source.filter(cells.data()))
        return std::nullopt;
    return cells;
}

int RowStore::positionInDatabase(const QVariant& key)
{
    SqlStatement& st = statement(m_position, m_windows.positionSql);
    st.setParam(QStringLiteral("LXW_KEY"), key);
    bindSelectParams(st);
    st.execute();
    const auto closer = qScopeGuard([&st] { st.close(); });
    return st.next() ? st.field(0).toInt() : 0;
}

int RowStore::positionAmongLoaded(const std::vector<QVariant>& cells) const
{
    const auto before = [this](const QVariant* a, const QVariant* b) {
        for (int c : m_orderCells) {
            const QPartialOrdering order = QVariant::compare(a[c], b[c]);
            if (order == QPartialOrdering::Less)
                return true;
            if (order == QPartialOrdering::Greater)
                return false;
        }
        return false;
    };
    // Every row of a cursor is read before a refresh: the first one that
    // comes after the new row is its place.
    for (const auto& [position, row] : m_rows)
        if (before(cells.data(), row.data()))
            return position;
    return m_count;
}

bool RowStore::blocksInPlace(const std::vector<int>& survivorPositions)
{
    // The first row of each run of read rows must stand where the database,
    // without the rows still to come back, puts it.
    int previous = INT_MIN;
    for (const auto& [position, cells] : m_rows) {
        if (position == previous + 1) {
            previous = position;
            continue;
        }
        previous = position;
        const int now = positionInDatabase(cells[size_t(m_windows.keyCell)]);
        const auto comingBefore = std::count_if(survivorPositions.begin(), survivorPositions.end(),
                                                [now](int p) { return p < now; });
        if (now - int(comingBefore) != position)
            return false;
    }
    return true;
}

RowStore::Refreshed RowStore::resetAround(const QVariant& follow, bool reread)
{
    // Only the row followed stays, at its new place (read again unless it
    // is being edited); the views read the rest again a window at a time.
    std::vector<QVariant> kept;
    if (reread && !follow.isNull()) {
        if (auto cells = readByKey(follow))
            kept = std::move(*cells);
    } else if (const auto at = loadedRowOf(follow)) {
        kept = m_rows[*at];
    }
    m_rows.clear();
    m_count = countRows();
    m_kept = -1;
    if (!kept.empty()) {
        const int at = positionInDatabase(follow);
        if (at < m_count) {
            m_rows.emplace(at, std::move(kept));
            m_kept = at;
        }
    }
    Refreshed out;
    out.reset = true;
    return out;
}

RowStore::Refreshed RowStore::refreshKeys(const QVariantList& keys, const QVariant& untouched,
                                          const QVariant& follow)
{
    if (!canRefreshByKey(keys.size()))
        throw DatabaseError(QStringLiteral("この一覧は行ごとに読み直せません。"));
    m_transaction.ensureStarted();
    if (!isWindowed())
        fetchUntil(INT_MAX);
    Refreshed out;
    QVariantList wanted;
    for (const QVariant& key : keys) {
        if (!sameKey(key, untouched) && !wanted.contains(key))
            wanted << key;
        // Told as soon as it is known: the search above is by each key.
        if (wanted.size() > kManyKeys)
            return resetAround(follow, !sameKey(follow, untouched));
    }
    // Each row as the select shows it now; one that reads as it is held
    // (the member's own post, already in place) stays as it is.
    std::vector<std::pair<QVariant, std::optional<std::vector<QVariant>>>> fresh;
    for (const QVariant& key : wanted) {
        auto cells = readByKey(key);
        const auto at = loadedRowOf(key);
        if (at && cells && sameCells(m_rows.at(*at), *cells, m_columns))
            continue;
        fresh.emplace_back(key, std::move(cells));
    }
    if (fresh.empty())
        return out;
    for (const auto& [key, cells] : fresh)
        if (const auto at = loadedRowOf(key)) {
            removeRow(*at);
            out.steps.push_back({Step::Removed, *at});
        }
    struct Survivor
    {
        int position;
        std::vector<QVariant> cells;
    };
    std::vector<Survivor> survivors;
    for (auto& [key, cells] : fresh)
        if (cells)
            survivors.push_back({isWindowed() ? positionInDatabase(key) : 0, std::move(*cells)});
    if (isWindowed()) {
        std::sort(survivors.begin(), survivors.end(),
                  [](const Survivor& a, const Survivor& b) { return a.position < b.position; });
        std::vector<int> positions;
        for (const Survivor& s : survivors)
            positions.push_back(s.position);
        const int counted = countRows();
        if (counted != m_count + int(survivors.size()) || !blocksInPlace(positions)) {
            // Rows went or came where nothing was read.
            return resetAround(follow, !sameKey(follow, untouched));
        }
        for (Survivor& s : survivors) {
            insertRow(s.position, std::move(s.cells));
            out.steps.push_back({Step::Inserted, s.position});
        }
        return out;
    }
    for (Survivor& s : survivors) {
        const int at = positionAmongLoaded(s.cells);
        insertRow(at, std::move(s.cells));
        out.steps.push_back({Step::Inserted, at});
    }
    return out;
}
