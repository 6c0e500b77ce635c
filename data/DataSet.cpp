/*
 * Implements the updatable dataset: open() prepares the select, binds fields to its columns and
 * hands a RowStore::Source to m_rows, which reads rows on demand. Every move goes through
 * checkBrowseMode(), which pulls typed text from controls and posts a pending record first. Edits
 * live in m_buffer until post() binds them to the insert or modify statement, optionally reads
 * back returned or refreshed columns, runs the afterWrite hook and only then stores the row in
 * m_rows. Blob ids in rows are turned into contents through m_blobCache, and the cursor is closed
 * whenever the transaction or connection ends.
 */
#include "data/DataSet.h"

#include "data/AbortOperation.h"
#include "data/BlobIo.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

#include <QScopeGuard>
#include <algorithm>
#include <climits>
#include <utility>

namespace {

// Marked noreturn, so callers such as fieldByName() can return a value only on the path where the
// check passed.
[[noreturn]] void fail(const QString& message)
{
    throw DatabaseError(message);
}

} // namespace

// m_rows works in the same database and transaction as the dataset's own statements.
DataSet::DataSet(Database& database, Transaction& transaction, QObject* parent)
    : QObject(parent), m_database(database), m_transaction(transaction),
      m_rows(database, transaction)
{
    // A cursor does not outlive its transaction's context or the connection.
    // Whoever ends them has posted what was to be kept.
    connect(&m_transaction, &Transaction::aboutToEnd, this, &DataSet::closeCursor);
    // closeCursor() does not post: whoever ends the transaction or closes the database has already
    // posted.
    connect(&m_database, &Database::aboutToClose, this, &DataSet::closeCursor);
    // Blob ids that m_rows holds are marked expired once their transaction has ended.
    connect(&m_transaction, &Transaction::ended, this, [this] { m_rows.blobIdsExpired(); });
}

DataSet::~DataSet() = default;

void DataSet::setStatement(Statement which, const QStringList& lines)
{
    // A changed select closes first, and close() posts a pending record; setting the same text
    // changes nothing.
    if (which == Statement::Select && isActive() && lines != m_sql[0])
        close();
    // Only a real change of the select clears the count, so a count set after an identical select
    // survives.
    if (which == Statement::Select && lines != m_sql[0])
        m_countSql.clear(); // it counted the select before
    m_sql[int(which)] = lines;
}

QStringList DataSet::statement(Statement which) const
{
    return m_sql[int(which)];
}

SqlStatement& DataSet::statementFor(Statement which)
{
    // One statement per kind, made on first use; setSql runs on every call so that text set later
    // still takes effect.
    auto& st = m_statements[int(which)];
    if (!st)
        st = std::make_unique<SqlStatement>(m_database, m_transaction);
    st->setSql(m_sql[int(which)]);
    return *st;
}

Field* DataSet::addField(const QString& name)
{
    // An existing name, matched in upper case, returns the field already there rather than a
    // duplicate.
    if (Field* f = findField(name))
        return f;
    auto field = std::make_unique<Field>(*this, name.toUpper());
    Field* p = field.get();
    // Inserting at m_declared keeps declared fields ahead of those found by the select.
    m_fields.insert(m_fields.begin() + m_declared, std::move(field));
    ++m_declared;
    return p;
}

QList<Field*> DataSet::fields() const
{
    QList<Field*> out;
    for (const auto& f : m_fields)
        out << f.get();
    return out;
}

Field* DataSet::findField(const QString& name) const
{
    const QString key = name.toUpper();
    for (const auto& f : m_fields)
        if (f->fieldName() == key)
            return f.get();
    return nullptr;
}

Field* DataSet::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        fail(QStringLiteral("フィールド %1 が見つかりません。").arg(name));
    return f;
}

int DataSet::columnIndex(const QString& name) const
{
    // Linear search over the bound columns; -1 lets each caller decide whether absence is an
    // error.
    const QString key = name.toUpper();
    for (int i = 0; i < m_columns; ++i)
        if (m_columnNames[size_t(i)] == key)
            return i;
    return -1;
}

void DataSet::bindFields(const std::vector<FieldInfo>& columns)
{
    m_columns = int(columns.size());
    m_columnNames.clear();
    for (const FieldInfo& c : columns)
        m_columnNames.push_back(c.name.toUpper());
    // Fields found by the select alone are remade for each select.
    m_fields.resize(size_t(m_declared));
    for (const auto& f : m_fields) {
        const int c = columnIndex(f->fieldName());
        // A declared field the select does not return fails the whole open.
        if (c < 0)
            fail(QStringLiteral("フィールド %1 がデータベースにありません。").arg(f->fieldName()));
        f->bind(columns[size_t(c)], c);
    }
    for (int c = 0; c < m_columns; ++c) {
        // Declared fields already bound are skipped; with duplicate column names only the first
        // gets a field.
        if (findField(m_columnNames[size_t(c)]))
            continue;
        auto field = std::make_unique<Field>(*this, m_columnNames[size_t(c)]);
        field->bind(columns[size_t(c)], c);
        m_fields.push_back(std::move(field));
    }
}

void DataSet::open(OpenAt at)
{
    // Opening an active dataset does nothing; it does not re-run the select.
    if (isActive())
        return;
    // Runs before the empty-text check, so a subclass can set the select here.
    aboutToOpen();
    if (m_sql[0].isEmpty())
        fail(QStringLiteral("select 文が設定されていません。"));
    SqlStatement& select = statementFor(Statement::Select);
    // On any failure the statement and rows are closed and the state stays Inactive, since
    // setState comes after.
    try {
        select.prepare();
        std::vector<FieldInfo> columns;
        for (int i = 0; i < select.fieldCount(); ++i)
            columns.push_back(select.fieldInfo(i));
        bindFields(columns);
        m_rowCheck = RowCheck::build(columns);
        columnsKnown(columns);
        m_buffer.clear();
        // Blob ids of an earlier select are not reused.
        m_blobCache.clear();
        RowStore::Source source{m_sql[0].join(u'\n'),
                                m_selectParams,
                                columns,
                                primaryKeyOf(DeferredBlobs::relationOf(columns)),
                                {},
                                m_keptCount,
                                &select,
                                m_countSql};
        if (filtersRows())
            source.filter = [this](const QVariant* cells) { return acceptRow(cells); };
        m_rows.open(source);
        m_stride = m_rows.stride();
        // For Last every row is counted first, so start is rowCount()-1, or -1 when the select
        // returns nothing.
        if (at == OpenAt::Last)
            m_rows.fetchUntil(INT_MAX);
        const int start = at == OpenAt::Last ? rowCount() - 1 : 0;
        m_rows.load(start, start);
        m_current = rowCount() > 0 ? start : -1;
    } catch (...) {
        select.close();
        m_rows.close();
        m_current = -1;
        throw;
    }
    // E.g. opening at Last with 10 rows: current 9, bof false, eof true; an empty result sets
    // both.
    m_bof = m_current <= 0;
    m_eof = m_current < 0 || at == OpenAt::Last;
    setState(State::Browse);
    emit rowsReset();
    scrolledTo(m_current);
}

void DataSet::close()
{
    if (!isActive())
        return;
    // When post() throws, the cursor stays open with the pending record.
    if (hasPendingRecord())
        post();
    closeCursor();
}

void DataSet::closeCursor()
{
    if (!isActive())
        return;
    if (auto& select = m_statements[0])
        select->close();
    m_rows.close();
    m_buffer.clear();
    m_blobCache.clear();
    m_current = -1;
    m_bof = m_eof = true;
    setState(State::Inactive);
    emit rowsReset();
    notifyRecord();
}

QStringList DataSet::primaryKeyOf(const QString& relation)
{
    if (relation.isEmpty())
        return {};
    // The key is read within the dataset's own transaction.
    return m_database.schemaFacts(m_transaction).primaryKey(relation);
}

void DataSet::setSelectParams(const QVariantMap& values)
{
    m_selectParams.clear();
    // Keys are upper-cased to match parameter names.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_selectParams.insert(it.key().toUpper(), it.value());
}

void DataSet::checkActive() const
{
    if (!isActive())
        fail(QStringLiteral("データセットが開かれていません。"));
}

void DataSet::updateRecord()
{
    // Guards against a slot that calls back into a move or post while updatingRecord is still
    // being emitted.
    if (!hasPendingRecord() || m_updatingRecord)
        return;
    m_updatingRecord = true;
    m_updateRefused = false;
    {
        // The guard clears the flag even when a slot throws.
        const auto done = qScopeGuard([this] { m_updatingRecord = false; });
        emit updatingRecord();
    }
    // Resets the refusal before throwing, so the next call starts clean.
    if (std::exchange(m_updateRefused, false))
        throw AbortOperation();
}

void DataSet::checkBrowseMode()
{
    // Controls write their text back first, then the record is posted.
    checkActive();
    updateRecord();
    if (hasPendingRecord())
        post();
}

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void DataSet::runHook(const Hook& hook)
{
    // An unset hook is skipped.
    if (hook)
        hook(*this);
}

void DataSet::notifyRecord()
{
    if (!controlsDisabled())
        emit recordChanged();
}

void DataSet::scrolledTo(int row)
{
    // The current record is read whole (blob ids too) and kept while current.
    m_rows.load(row, row);
    m_rows.keep(row);
    m_current = row;
    if (!controlsDisabled())
        emit scrolled();
    notifyRecord();
    runHook(m_afterScroll);
}

void DataSet::disableControls()
{
    ++m_disableCount;
}

void DataSet::enableControls()
{
    // An unbalanced enableControls() is ignored, keeping the count from going negative.
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        notifyRecord();
}

// Navigation ---------------------------------------------------------------

void DataSet::first()
{
    checkBrowseMode();
    // Reading row 0 is enough; an empty dataset scrolls to -1.
    m_rows.fetchUntil(0);
    m_bof = true;
    m_eof = rowCount() == 0;
    scrolledTo(rowCount() > 0 ? 0 : -1);
}

void DataSet::last()
{
    checkBrowseMode();
    m_rows.fetchUntil(INT_MAX);
    // bof is set only when there are no rows.
    m_bof = rowCount() == 0;
    m_eof = true;
    scrolledTo(rowCount() - 1);
}

void DataSet::next()
{
    checkBrowseMode();
    // fetchUntil fails past the last row: the current row stays and only eof is set.
    if (m_rows.fetchUntil(m_current + 1)) {
        m_bof = m_eof = false;
        scrolledTo(m_current + 1);
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkBrowseMode();
    // At the first row only bof is set; there is no move.
    if (m_current > 0) {
        m_bof = m_eof = false;
        scrolledTo(m_current - 1);
    } else {
        m_bof = true;
    }
}

bool DataSet::isEmpty()
{
    if (!isActive())
        return true;
    // A record being inserted makes the dataset non-empty even with no stored rows.
    return m_state != State::Insert && !m_rows.fetchUntil(0);
}

int DataSet::recNo() const
{
    // E.g. 5 rows while inserting gives 6; with no current row this gives 0.
    if (m_state == State::Insert)
        return rowCount() + 1;
    return m_current + 1;
}

void DataSet::setRecNo(int recNo)
{
    checkBrowseMode();
    // recNo counts from 1, so 3 means row 2; out-of-range values are ignored without moving.
    if (recNo < 1 || !m_rows.fetchUntil(recNo - 1))
        return;
    m_bof = m_eof = false;
    scrolledTo(recNo - 1);
}

int DataSet::recordCount()
{
    if (!isActive())
        return 0;
    m_rows.fetchUntil(INT_MAX);
    return rowCount();
}

bool DataSet::locate(const QStringList& columns, const QVariantList& values)
{
    checkBrowseMode();
    // Each column needs exactly one value.
    if (columns.size() != values.size())
        fail(QStringLiteral("locate: 列と値の数が合いません。"));
    std::vector<std::pair<int, QVariant>> keys;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        Field* f = fieldByName(columns[i]);
        // Values are normalized by their field so they compare in the form the rows store.
        keys.emplace_back(f->column(), f->normalized(values[i]));
    }
    const std::optional<int> found = m_rows.find(keys);
    if (!found)
        return false;
    m_bof = m_eof = false;
    scrolledTo(*found);
    return true;
}

// Rows ---------------------------------------------------------------------

bool DataSet::fetchRowsUntil(int row)
{
    if (!isActive() || row < 0)
        return false;
    if (!countRowsUntil(row))
        return false;
    // The inserted record is not in m_rows; it reads from m_buffer, so there is nothing to load.
    if (!(m_state == State::Insert && row == rowCount()))
        m_rows.load(row, row);
    return true;
}

bool DataSet::countRowsUntil(int row)
{
    if (!isActive() || row < 0)
        return false;
    // While inserting, the row index rowCount() is the inserted record.
    if (m_state == State::Insert && row == rowCount())
        return true;
    return m_rows.fetchUntil(row);
}

void DataSet::fetchRows(int first, int last)
{
    // last is clamped to the final row.
    if (isActive() && first <= last)
        m_rows.load(first, std::min(last, rowCount() - 1));
}

int DataSet::rowsFetched() const
{
    if (!isActive())
        return 0;
    // The inserted record counts as one more row.
    return rowCount() + (m_state == State::Insert ? 1 : 0);
}

int DataSet::currentRow() const
{
    if (!isActive())
        return -1;
    return m_state == State::Insert ? rowCount() : m_current;
}

QVariant DataSet::rowValue(int r, int column) const
{
    if (!isActive() || column < 0 || column >= m_columns || r < 0)
        return {};
    // The pending record answers from the edit buffer, not from the stored row.
    if (hasPendingRecord() && r == currentRow())
        return m_buffer[size_t(column)];
    const QVariant* cells = r < rowCount() ? row(r) : nullptr;
    return cells ? cells[column] : QVariant();
}

QStringList DataSet::columnTexts(const QString& fieldName)
{
    QStringList texts;
    const Field* f = findField(fieldName);
    if (!f || !isActive())
        return texts;
    // Every row is loaded before the loop, which includes the inserted record while inserting.
    m_rows.loadAll();
    for (int r = 0; r < rowsFetched(); ++r)
        texts << f->textAt(r);
    return texts;
}

// Values -------------------------------------------------------------------

QVariant DataSet::currentValue(int column) const
{
    if (column < 0 || !isActive())
        return {};
    if (hasPendingRecord())
        return m_buffer[size_t(column)];
    const QVariant* cells = m_current < 0 ? nullptr : row(m_current);
    return cells ? cells[column] : QVariant();
}

const QVariant* DataSet::currentCells() const
{
    const QVariant* cells = m_current < 0 ? nullptr : row(m_current);
    // Throws both when there is no current row and when m_rows cannot give it.
    if (!cells)
        fail(QStringLiteral("現在のレコードを読み込めませんでした。"));
    return cells;
}

QVariant DataSet::oldValue(int column) const
{
    // An inserted record has no old values.
    if (column < 0 || !isActive() || m_current < 0 || m_state == State::Insert)
        return {};
    const QVariant* cells = row(m_current);
    return cells ? cells[column] : QVariant();
}

void DataSet::setCurrentValue(Field& field, const QVariant& value)
{
    if (!hasPendingRecord())
        fail(QStringLiteral("データセットが編集中ではありません。"));
    // rowChanged is emitted even while controls are disabled; only fieldChanged is held back.
    m_buffer[size_t(field.column())] = field.normalized(value);
    emit rowChanged(currentRow());
    if (!controlsDisabled())
        emit fieldChanged(&field);
}

QByteArray DataSet::blobContents(const QVariant& value)
{
    // Null gives empty bytes; byte arrays pass as they are, any other value as its text in UTF-8.
    if (value.isNull())
        return {};
    if (value.metaType() != QMetaType::fromType<BlobId>())
        return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray()
                                                              : value.toString().toUtf8();
    const BlobId id = value.value<BlobId>();
    if (id.isNull())
        return {};
    // A cache hit neither reads nor counts in m_blobReads.
    if (const QByteArray* held = m_blobCache.find(id))
        return *held;
    m_transaction.ensureStarted();
    const QByteArray bytes = BlobIo::read(m_transaction, id);
    ++m_blobReads;
    m_blobCache.insert(id, bytes);
    return bytes;
}

BlobSource DataSet::blobSource(const QVariant& value, qint64 readNowUpTo)
{
    // Non-blob and null values become known contents.
    if (value.isNull() || value.metaType() != QMetaType::fromType<BlobId>())
        return BlobSource::known(blobContents(value));
    const BlobId id = value.value<BlobId>();
    if (id.isNull())
        return BlobSource::known({});
    if (const QByteArray* held = m_blobCache.find(id))
        return BlobSource::known(*held);
    m_transaction.ensureStarted();
    // Blobs within readNowUpTo are read now and cached; longer ones become a source holding the
    // attachment and transaction handles.
    if (const auto bytes = BlobIo::readAtMost(m_transaction, id, readNowUpTo)) {
        ++m_blobReads;
        m_blobCache.insert(id, *bytes);
        return BlobSource::known(*bytes);
    }
    return BlobSource::unread(m_database.attachment(), m_transaction.handle(), id);
}

// Changes ------------------------------------------------------------------

void DataSet::append()
{
    checkBrowseMode();
    m_rows.fetchUntil(INT_MAX); // the new record comes after every row
    // A fresh record of m_stride null cells.
    m_buffer.assign(size_t(m_stride), QVariant());
    setState(State::Insert);
    // The row appears to views before the hook, and rowRemoved takes it back if the hook throws.
    emit rowInserted(rowCount());
    try {
        runHook(m_onNewRecord);
    } catch (...) {
        m_buffer.clear();
        setState(State::Browse);
        emit rowRemoved(rowCount());
        throw;
    }
    m_bof = m_eof = false;
    // m_current is unchanged; in Insert currentRow() reports rowCount() instead.
    scrolledTo(m_current);
}

void DataSet::edit()
{
    checkActive();
    if (hasPendingRecord())
        return;
    // Editing an empty dataset appends a record instead.
    if (isEmpty()) {
        append();
        return;
    }
    // A throwing beforeEdit hook leaves the dataset in Browse.
    runHook(m_beforeEdit);
    const QVariant* cells = currentCells();
    m_buffer.assign(cells, cells + m_stride);
    setState(State::Edit);
}

void DataSet::cancel()
{
    if (!hasPendingRecord())
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    setState(State::Browse);
    // A cancelled insert removes its row and rescrolls to the previous record; a cancelled edit
    // only shows the stored values again.
    if (inserting) {
        emit rowRemoved(rowCount());
        scrolledTo(m_current);
    } else {
        emit rowChanged(m_current);
        notifyRecord();
    }
}

QString DataSet::unfitValue() const
{
    if (!hasPendingRecord())
        return {};
    // The first refusal in field order wins, declared fields first.
    for (const auto& f : m_fields) {
        const QString refusal = f->refusal(m_buffer[size_t(f->column())]);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

void DataSet::checkRequired() const
{
    const QString refusal = unfitValue();
    if (!refusal.isEmpty())
        throw DatabaseError(refusal, DatabaseError::Category::Constraint);
}

void DataSet::bindParams(SqlStatement& statement, const QVariant* current, const QVariant* old)
{
    for (const QString& name : statement.paramNames()) {
        // ":NAME" binds from current values; ":OLD_NAME" falls back to old values only when no
        // column is literally named OLD_NAME, e.g. OLD_PRICE reads column PRICE of `old`.
        int column = columnIndex(name);
        const QVariant* source = current;
        if (column < 0 && name.startsWith(QLatin1String("OLD_"))) {
            column = columnIndex(name.mid(4));
            source = old;
        }
        if (column < 0)
            fail(QStringLiteral("パラメーター %1 に対応するフィールドがありません。").arg(name));
        statement.setParam(name, source[column]);
    }
}

void DataSet::readBack(SqlStatement& statement, std::vector<QVariant>& cells)
{
    for (int i = 0; i < statement.fieldCount(); ++i) {
        // Returned columns are matched by name; any the select lacks are ignored.
        const int column = columnIndex(statement.fieldInfo(i).name);
        if (column >= 0)
            cells[size_t(column)] = statement.field(i);
    }
}

void DataSet::dropCurrentRow()
{
    m_rows.removeRow(m_current);
    emit rowRemoved(m_current);
    emit afterDelete();
    // E.g. deleting index 4 of 5 rows leaves 4 and makes index 3 current; deleting the only row
    // gives -1.
    const int next = std::min(m_current, rowCount() - 1);
    m_bof = m_eof = rowCount() == 0;
    scrolledTo(next);
}

void DataSet::post()
{
    checkActive();
    updateRecord();
    if (!hasPendingRecord())
        return;
    const bool inserting = m_state == State::Insert;
    // beforePost runs before the required check, so the hook can still fill fields.
    runHook(m_beforePost);
    checkRequired();
    // Rows not fetched yet could otherwise come back from the open cursor
    // after this change.
    m_rows.fetchUntil(INT_MAX);
    m_transaction.ensureStarted();

    // Writes go to a copy, so a failure anywhere below leaves m_buffer and the state untouched.
    std::vector<QVariant> posted = m_buffer;
    // For an insert, OLD_ parameters take the new values.
    const QVariant* old = inserting ? posted.data() : currentCells();
    if (!inserting)
        verifyUnchanged();
    SqlStatement& write = statementFor(inserting ? Statement::Insert : Statement::Modify);
    bindParams(write, posted.data(), old);
    write.execute();
    if (write.fieldCount() > 0) // "returning" columns, e.g. generated keys
        readBack(write, posted);

    // The refresh statement is optional, and only its first row is read back.
    if (!m_sql[int(Statement::Refresh)].isEmpty()) {
        SqlStatement& refresh = statementFor(Statement::Refresh);
        bindParams(refresh, posted.data(), old);
        refresh.execute();
        if (refresh.next())
            readBack(refresh, posted);
        refresh.close();
    }
    // A throwing afterWrite leaves the record pending with what was typed.
    runHook(m_afterWrite);

    if (inserting) {
        // The inserted row goes after the last one and becomes current.
        m_rows.insertRow(rowCount(), std::move(posted));
        m_current = rowCount() - 1;
        m_rows.keep(m_current);
    } else {
        m_rows.setRow(m_current, std::move(posted));
    }
    m_buffer.clear();
    setState(State::Browse);
    emit rowChanged(m_current);
    emit afterPost(inserting);
    notifyRecord();
}

void DataSet::deleteRecord()
{
    checkActive();
    // Deleting a record being inserted only drops it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // Pending edits are discarded, not posted, before the delete.
    if (m_state == State::Edit)
        cancel();
    if (isEmpty())
        fail(QStringLiteral("削除するレコードがありません。"));
    runHook(m_beforeDelete);
    m_rows.fetchUntil(INT_MAX);
    m_transaction.ensureStarted();
    verifyUnchanged();
    SqlStatement& remove = statementFor(Statement::Delete);
    const QVariant* cells = currentCells();
    // Both ":NAME" and ":OLD_NAME" parameters take the row as read.
    bindParams(remove, cells, cells);
    remove.execute();
    // A throwing afterWrite leaves the row among the rows.
    runHook(m_afterWrite);
    dropCurrentRow();
}
