#pragma once

#include "data/BlobCache.h"
#include "data/BlobSource.h"
#include "data/Field.h"
#include "data/FieldInfo.h"
#include "data/RowCheck.h"
#include "data/RowStore.h"

#include <QObject>
#include <QStringList>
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

// An updatable dataset over five statements set as text lines: select,
// insert, modify, delete and refresh. Parameters ":NAME" take the field's
// current value, ":OLD_NAME" its value as last read from the database.
//
// Rows are read on demand by a RowStore, without blob contents: a blob field
// holds the blob's id and the contents are read when the field is asked for
// them, then kept in a cache bounded by bytes. A select ordered through an
// index is counted and read a window at a time wherever it is used, so
// opening it, moving to its last record or to any other costs the same at
// any size; any other select is read through one cursor from its first row
// on. Reading a value never runs a statement: moves and fetchRows() do.
//
// Before modify and delete the dataset checks, in the same transaction, that
// the row still holds the values it read (every non-blob column of the
// select's table and the blob ids) and locks it; otherwise the operation
// fails with a DatabaseError of category Conflict and nothing is written.
//
// Events: hooks (std::function, one each) run for the owner's rules whatever
// the controls do. A before-hook or the new-record hook vetoes by throwing
// AbortOperation: the dataset stays as it was and the exception reaches the
// caller. Any other exception from a hook fails the operation the same way.
// Signals are for controls: stateChanged always; scrolled, recordChanged
// and fieldChanged are held back while controls are disabled.
class DataSet : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };
    Q_ENUM(State)
    enum class Statement
    {
        Select,
        Insert,
        Modify,
        Delete,
        Refresh
    };
    using Hook = std::function<void(DataSet&)>;

    DataSet(Database& database, Transaction& transaction, QObject* parent = nullptr);
    ~DataSet() override;

    Database& database() const { return m_database; }
    Transaction& transaction() const { return m_transaction; }

    void setStatement(Statement which, const QStringList& lines);
    QStringList statement(Statement which) const;
    void setSelectSql(const QStringList& lines) { setStatement(Statement::Select, lines); }
    // Values of the select's named parameters (":NAME", keys in upper case),
    // bound at every open: user text goes here, never into the SQL text.
    void setSelectParams(const QVariantMap& values);
    QVariantMap selectParams() const { return m_selectParams; }
    // A statement counting the select's rows more cheaply than its own
    // condition does (a join driven by a narrower table), with the same
    // parameters; empty for the select's own count. Set after the select:
    // a new select statement clears it.
    void setCountSql(const QString& text) { m_countSql = text; }
    void setInsertSql(const QStringList& lines) { setStatement(Statement::Insert, lines); }
    void setModifySql(const QStringList& lines) { setStatement(Statement::Modify, lines); }
    void setDeleteSql(const QStringList& lines) { setStatement(Statement::Delete, lines); }
    void setRefreshSql(const QStringList& lines) { setStatement(Statement::Refresh, lines); }

    // Declares a field before opening, to give it a label, format or
    // required flag. Declared fields come first, in declaration order; a
    // declared field that the select does not return fails the open.
    Field* addField(const QString& name);
    QList<Field*> fields() const;
    Field* findField(const QString& name) const;
    // Throws when there is no such field.
    Field* fieldByName(const QString& name) const;

    enum class OpenAt
    {
        First,
        Last
    };
    // Opens on the first record, or on the last without reading the first.
    void open(OpenAt at = OpenAt::First);
    // Posts a pending record first; when that fails the dataset stays open
    // with the record and the error reaches the caller.
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // In the edit or insert state: the current record holds changes that
    // are not posted yet.
    bool hasPendingRecord() const { return m_state == State::Edit || m_state == State::Insert; }
    // What the user is told of the first field of the pending record that
    // cannot be stored as it is (see Field::refusal), empty when every field
    // can; post() refuses such a record with this message before anything
    // reaches the database.
    QString unfitValue() const;

    // Asks every bound control to write the text it holds back into the
    // record (updatingRecord), while a record is being edited or inserted.
    // Runs first in post, close and every move, so that text typed into a
    // control is never left behind by a button that takes no focus. A
    // control whose text cannot be a value (it has told the user) calls
    // refuseUpdate(); the operation then ends with AbortOperation and the
    // record stays as it is.
    void updateRecord();
    void refuseUpdate() { m_updateRefused = true; }

    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();

    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty();
    // Moves to the first record whose columns equal the values (text
    // compared exactly); false, and no move, when there is none.
    bool locate(const QStringList& columns, const QVariantList& values);
    bool locate(const QString& column, const QVariant& value)
    {
        return locate(QStringList{column}, QVariantList{value});
    }
    // Position of the current record counted from 1 (0 when there is none);
    // a record being appended counts after the last.
    int recNo() const;
    void setRecNo(int recNo);
    // All records of the dataset (fetches the rest).
    int recordCount();
    // Whether recordCount() is known without reading and counts every row of
    // the select's table (a select read in windows, with no condition).
    bool countsWholeTable() const { return m_rows.countsWholeTable(); }
    // The select's table has a count kept by the database (KeptCount); takes
    // effect at the next open.
    void setKeptCount(bool kept) { m_keptCount = kept; }

    // Read access to the dataset's own rows, for views of them (the grid,
    // lists that fill a control), without moving the current record or
    // running any hook. Rows count from 0 in the dataset's order; while a
    // record is inserted it is the row after the last fetched one. The
    // record being edited or inserted reads from its edit buffer.
    //
    // Makes `row` readable (and, read through a cursor, every row before
    // it); false when there is no such row.
    bool fetchRowsUntil(int row);
    // Makes rowCount() reach past `row` where there are rows enough (through
    // a cursor by reading up to it), without reading the row itself: a list
    // sizing its scroll bar need not read rows it does not show.
    bool countRowsUntil(int row);
    // Makes rows first..last readable, e.g. the rows a view is about to show.
    void fetchRows(int first, int last);
    // Rows that can be asked for, the inserted record included: every row
    // when the select is read in windows, else the rows fetched so far.
    int rowsFetched() const;
    // The row of the current record; -1 when there is none.
    int currentRow() const;
    // A row's stored value of a column (blobs as their id; a field's
    // bytesAt() reads the contents through the dataset's one blob cache).
    QVariant rowValue(int row, int column) const;
    // Every row's text of a field, fetching all rows (for list controls).
    QStringList columnTexts(const QString& fieldName);

    // Nestable; while disabled, scrolled/recordChanged/fieldChanged are not
    // emitted. The last enableControls() emits recordChanged once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    void setOnNewRecord(Hook hook) { m_onNewRecord = std::move(hook); }
    void setBeforeEdit(Hook hook) { m_beforeEdit = std::move(hook); }
    void setBeforeDelete(Hook hook) { m_beforeDelete = std::move(hook); }
    void setBeforePost(Hook hook) { m_beforePost = std::move(hook); }
    void setAfterScroll(Hook hook) { m_afterScroll = std::move(hook); }
    // Runs once a post or a delete has written to the database, before the
    // dataset takes the change as done: the owner commits here, so that a
    // record counts as stored only once it is, whichever move posted it.
    // When it throws, the dataset is as before the change (the record still
    // in edit or insert with what was typed, a deleted row still there) and
    // the exception reaches the caller.
    void setAfterWrite(Hook hook) { m_afterWrite = std::move(hook); }
    const Hook& afterWrite() const { return m_afterWrite; }

    // After a conflict (another user changed or deleted the current record
    // since it was read): the record as the database holds it now, one value
    // per column, read with the refresh statement; nothing when it is gone.
    std::optional<std::vector<QVariant>> storedRecord();
    // The fields whose stored value differs from the value last read here.
    QList<Field*> fieldsChangedIn(const std::vector<QVariant>& stored);
    // Takes `stored` as the current record's last read values, so that the
    // next post writes the pending values over the other user's change.
    void rebaseOn(const std::vector<QVariant>& stored);
    // Drops the pending change and shows the record as stored; a record that
    // is gone leaves the rows.
    void revertToStored(const std::optional<std::vector<QVariant>>& stored);

    // Others' changes: the records with these primary keys are read again
    // as the select shows them now (see RowStore::refreshKeys), without a
    // new select. A record being edited or inserted is left as it is.
    struct Refreshed
    {
        bool currentGone = false;    // the current record went; its neighbour is current
        bool pendingChanged = false; // the record being edited is among the keys
        bool reread = false;         // the select had to be run again
    };
    Refreshed refreshKeys(const QVariantList& keys);
    // The current record's primary key (as read), null when there is none.
    QVariant currentKey() const;

    // The lost-update check before modify and delete (on by default).
    void setUpdateCheck(bool on) { m_updateCheck = on; }
    bool updateCheck() const { return m_updateCheck; }

    BlobCache& blobCache() { return m_blobCache; }
    // Rows read from the database so far, blob contents apart.
    qint64 rowsRead() const { return m_rows.rowsRead(); }
    // Blob contents read from the database so far (not from the cache).
    int blobReads() const { return m_blobReads; }

    // For Field: the current record's stored value of a column.
    QVariant currentValue(int column) const;
    QVariant oldValue(int column) const;
    void setCurrentValue(Field& field, const QVariant& value);
    QByteArray blobContents(const QVariant& value);
    // The contents of a blob value: known bytes when cached, not yet posted
    // or no longer than readNowUpTo (read now and cached); otherwise a source
    // to read later on another thread.
    BlobSource blobSource(const QVariant& value, qint64 readNowUpTo);

signals:
    // Controls that hold typed text write it into the record now.
    void updatingRecord();
    void stateChanged(DataSet::State state);
    // The current record moved (open, move, append, cancel of an insert, delete).
    void scrolled();
    // The current record's values changed as a whole (also after scrolled).
    void recordChanged();
    void fieldChanged(Field* field);
    // For views of the rows: all rows are new (opened, closed, re-selected).
    void rowsReset();
    // A row came (a record appended) or went (deleted, an insert cancelled).
    void rowInserted(int row);
    void rowRemoved(int row);
    // A row's values changed (posted, cancelled, a field set while edited).
    void rowChanged(int row);
    // A record was written: posted (inserted or modified) or deleted.
    void afterPost(bool inserted);
    void afterDelete();

protected:
    // For datasets that build their statements: called before the select is
    // prepared, and once its columns are known.
    virtual void aboutToOpen() {}
    virtual void columnsKnown(const std::vector<FieldInfo>& columns) { Q_UNUSED(columns) }
    // Rows for which acceptRow is false are skipped while fetching, when
    // filtersRows() says the dataset filters at all (it is then read
    // through a cursor, never in windows).
    virtual bool filtersRows() const { return false; }
    virtual bool acceptRow(const QVariant* cells) const
    {
        Q_UNUSED(cells)
        return true;
    }
    int columnIndex(const QString& name) const;

private:
    int rowCount() const { return m_rows.count(); }
    const QVariant* row(int r) const { return m_rows.row(r); }
    // The current row as read; throws when it could not be read.
    const QVariant* currentCells() const;
    QStringList primaryKeyOf(const QString& relation);
    void bindFields(const std::vector<FieldInfo>& columns);
    void checkActive() const;
    void checkBrowseMode();
    void setState(State state);
    void scrolledTo(int row);
    void notifyRecord();
    SqlStatement& statementFor(Statement which);
    void bindParams(SqlStatement& statement, const QVariant* current, const QVariant* old);
    void checkRequired() const;
    void closeCursor();
    // The current row is gone from the table: out of the rows, the next one current.
    void dropCurrentRow();
    void verifyUnchanged();
    void readBack(SqlStatement& statement, std::vector<QVariant>& cells);
    void runHook(const Hook& hook);

    Database& m_database;
    Transaction& m_transaction;
    QStringList m_sql[5];
    std::unique_ptr<SqlStatement> m_statements[5];
    std::unique_ptr<SqlStatement> m_checkStatement;
    RowCheck m_rowCheck;
    std::vector<std::unique_ptr<Field>> m_fields;
    int m_declared = 0;
    int m_columns = 0;
    int m_stride = 0; // cells a row (RowStore::stride)
    std::vector<QString> m_columnNames;
    QVariantMap m_selectParams;
    QString m_countSql;
    bool m_keptCount = false;
    RowStore m_rows;
    std::vector<QVariant> m_buffer; // the record being edited or inserted
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    int m_disableCount = 0;
    bool m_updatingRecord = false;
    bool m_updateRefused = false;
    bool m_updateCheck = true;
    BlobCache m_blobCache;
    int m_blobReads = 0;
    Hook m_onNewRecord, m_beforeEdit, m_beforeDelete, m_beforePost, m_afterScroll, m_afterWrite;
};
