#pragma once

#include "data/DeferredBlobs.h"
#include "data/FieldInfo.h"
#include "data/RowWindows.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Database;
class SqlStatement;
class Transaction;

// The rows of a dataset's select, by their position in its order, read
// only when asked for.
//
// Two ways of reading: a select ordered through an index (RowWindows) is
// counted first and read a window at a time wherever it is asked, the rows
// far from what is in use dropped again, so memory does not grow with the
// table; any other select is read through one cursor from the first row on,
// and all that was read is kept. Blob columns of a cursor whose rows are
// sorted come apart from the rows (DeferredBlobs) and are read per row when
// the row is loaded.
//
// Blob ids are only sure within the transaction that read them: once it
// ends, the engine may give a deleted blob's place to another blob. So at
// each end the ids of every row read are marked as not read, and load()
// reads them again by key (many rows a statement) before the row is shown.
// A row being edited keeps the ids it was read with: the lost-update check
// compares them.
//
// Reading a row never runs a statement: fetchUntil() and load() do, and
// only they.
class RowStore
{
public:
    using RowFilter = std::function<bool(const QVariant* cells)>;
    struct Source
    {
        QString selectText;
        QVariantMap params; // values of the select's parameters
        std::vector<FieldInfo> columns;
        QStringList primaryKey; // of the select's table
        RowFilter filter;       // rows it refuses are skipped (cursor only)
        // The table's count is kept by the database (see KeptCount): a
        // select over every row is counted from it.
        bool keptCount = false;
        // The select already prepared by the caller, used as the cursor
        // while the store is open (it must outlive that); may be null.
        SqlStatement* prepared = nullptr;
        // A statement that counts the select's rows (same parameters) at
        // less cost than the select's own condition, read by windows; empty
        // for the plain count.
        QString countSql;
    };

    RowStore(Database& database, Transaction& transaction);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Runs the select: its count when windowed, else its cursor.
    void open(const Source& source);
    void close();
    bool isWindowed() const { return !m_windows.isEmpty(); }
    // Cells a row: its columns, and a mark of unread blob ids when they come apart.
    int stride() const { return m_stride; }

    // Rows that can be asked for: all of them when windowed or read to the end.
    int count() const { return m_count; }
    bool isComplete() const { return m_complete; }
    bool countsWholeTable() const { return isWindowed() && m_windows.wholeTable; }
    // Reads until row r can be loaded; false when there is no such row.
    bool fetchUntil(int r);
    // Reads rows first..last (as far as they exist) with their blob ids.
    void load(int first, int last);
    // Reads every row (for short lists: the rows are then all kept).
    void loadAll();
    // A row's cells; null when the row is not read.
    const QVariant* row(int r) const;
    bool isLoaded(int r) const { return row(r) != nullptr; }

    // The dataset's own changes, so that positions stay right.
    void setRow(int r, std::vector<QVariant> cells);
    void insertRow(int r, std::vector<QVariant> cells);
    void removeRow(int r);
    // The row kept whatever is dropped to save memory (the current one).
    void keep(int r) { m_kept = r; }
    // The transaction that read the blob ids has ended (retaining).
    void blobIdsExpired();

    // The position of the first row whose columns hold the values; runs a
    // statement when windowed.
    std::optional<int> find(const std::vector<std::pair<int, QVariant>>& cells);

    // Rows read from the database so far (windows and cursor alike).
    qint64 rowsRead() const { return m_rowsRead; }

    // What a refresh by key did to the positions, in order, for the views.
    struct Step
    {
        enum Kind
        {
            Removed,
            Inserted,
            Changed
        } kind;
        int row;
    };
    struct Refreshed
    {
        std::vector<Step> steps;
        // The rows could not be followed one by one (others added or removed
        // rows that were not read here): only the rows in `kept` remain,
        // at their new positions, and views read everything again.
        bool reset = false;
    };
    // Whether refreshKeys() can work on this select (a plain select of a
    // table with a one-column primary key) for so many keys.
    bool canRefreshByKey(qsizetype keys) const;
    // The cell of the select's primary key, -1 when there is none.
    int keyCell() const { return m_keyCell; }
    // Reads the rows with these keys again as the select shows them now:
    // a row no longer there (or no longer meeting the select's condition)
    // goes, one that newly meets it comes in its place in the order, a
    // changed one takes its new values and place. `untouched` is a key
    // whose row stays as it is (a record being edited). After a reset, the
    // row with key `follow` is kept at its new position.
    Refreshed refreshKeys(const QVariantList& keys, const QVariant& untouched,
                          const QVariant& follow);
    // The position of the loaded row with this key.
    std::optional<int> loadedRowOf(const QVariant& key) const;

private:
    bool fetchNext();
    void loadBlobIds(int first, int last);
    void readBlobIds(const std::vector<int>& rows);
    void loadWindow(int r);
    int countRows();
    int readInto(SqlStatement& statement, int first, bool reversed);
    bool windowsIndexed(const RowWindows& windows);
    void dropFarRows(int centre);
    void bindSelectParams(SqlStatement& statement) const;
    SqlStatement& statement(std::unique_ptr<SqlStatement>& slot, const QString& sql);
    QVariant keyOf(int r) const;
    void planRefresh();
    std::optional<std::vector<QVariant>> readByKey(const QVariant& key);
    int positionInDatabase(const QVariant& key);
    int positionAmongLoaded(const std::vector<QVariant>& cells) const;
    bool blocksInPlace(const std::vector<int>& survivorPositions);
    Refreshed resetAround(const QVariant& follow, bool reread);

    Database& m_database;
    Transaction& m_transaction;
    Source m_source;
    RowWindows m_windows;
    DeferredBlobs m_blobs; // blob ids by key; apart from the rows of a cursor
    bool m_cursorWithoutBlobs = false;
    std::map<int, std::vector<QVariant>> m_rows;
    SqlStatement* m_reading = nullptr; // the cursor: m_cursor or the caller's
    int m_windowSize = 0;              // rows the next window holds
    std::unique_ptr<SqlStatement> m_cursor, m_blobIds, m_counter, m_ascending, m_descending,
        m_after, m_before, m_position, m_nearEnd, m_find;
    int m_columns = 0;
    int m_stride = 0;
    int m_count = 0;
    int m_kept = -1;
    int m_keyCell = -1;
    QString m_byKeySql; // the select's row with key :LXW_RKEY, empty when there is none
    std::vector<int> m_orderCells;
    std::unique_ptr<SqlStatement> m_byKey;
    bool m_complete = true;
    qint64 m_rowsRead = 0;
};
