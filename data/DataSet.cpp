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
#include <utility>

namespace {

[[noreturn]] void fail(const QString& message)
{
    throw DatabaseError(message);
}

bool isEmptyValue(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return true;
    if (v.metaType() == QMetaType::fromType<BlobId>())
        return v.value<BlobId>().isNull();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().isEmpty();
    return false;
}

} // namespace

DataSet::DataSet(Database& database, Transaction& transaction, QObject* parent)
    : QObject(parent), m_database(database), m_transaction(transaction)
{
    // A cursor does not outlive its transaction's context or the connection.
    // Whoever ends them has posted what was to be kept.
    connect(&m_transaction, &Transaction::aboutToEnd, this, &DataSet::closeCursor);
    connect(&m_database, &Database::aboutToClose, this, &DataSet::closeCursor);
}

DataSet::~DataSet() = default;

void DataSet::setStatement(Statement which, const QStringList& lines)
{
    if (which == Statement::Select && isActive() && lines != m_sql[0])
        close();
    m_sql[int(which)] = lines;
}

QStringList DataSet::statement(Statement which) const
{
    return m_sql[int(which)];
}

SqlStatement& DataSet::statementFor(Statement which)
{
    auto& st = m_statements[int(which)];
    if (!st)
        st = std::make_unique<SqlStatement>(m_database, m_transaction);
    st->setSql(m_sql[int(which)]);
    return *st;
}

Field* DataSet::addField(const QString& name)
{
    if (Field* f = findField(name))
        return f;
    auto field = std::make_unique<Field>(*this, name.toUpper());
    Field* p = field.get();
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
        if (c < 0)
            fail(QStringLiteral("フィールド %1 がデータベースにありません。").arg(f->fieldName()));
        f->bind(columns[size_t(c)], c);
    }
    for (int c = 0; c < m_columns; ++c) {
        if (findField(m_columnNames[size_t(c)]))
            continue;
        auto field = std::make_unique<Field>(*this, m_columnNames[size_t(c)]);
        field->bind(columns[size_t(c)], c);
        m_fields.push_back(std::move(field));
    }
}

void DataSet::open()
{
    if (isActive())
        return;
    aboutToOpen();
    if (m_sql[0].isEmpty())
        fail(QStringLiteral("select 文が設定されていません。"));
    SqlStatement& select = statementFor(Statement::Select);
    try {
        select.prepare();
        std::vector<FieldInfo> columns;
        for (int i = 0; i < select.fieldCount(); ++i)
            columns.push_back(select.fieldInfo(i));
        bindFields(columns);
        m_rowCheck = RowCheck::build(columns);
        columnsKnown(columns);
        m_cells.clear();
        m_buffer.clear();
        m_blobCache.clear();
        m_deferred = DeferredBlobs::plan(m_sql[0].join(u'\n'), columns,
                                         primaryKeyOf(DeferredBlobs::relationOf(columns)));
        m_stride = m_columns + (m_deferred.isEmpty() ? 0 : 1);
        if (!m_deferred.isEmpty()) {
            if (!m_fetchStatement)
                m_fetchStatement = std::make_unique<SqlStatement>(m_database, m_transaction);
            m_fetchStatement->setSql(m_deferred.fetchSql);
        }
        bindSelectParams(cursor());
        cursor().execute();
        m_allFetched = false;
        fetchUntil(0);
    } catch (...) {
        select.close();
        if (m_fetchStatement)
            m_fetchStatement->close();
        m_cells.clear();
        m_allFetched = true;
        throw;
    }
    m_current = rowCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = m_current < 0;
    setState(State::Browse);
    emit rowsReset();
    scrolledTo(m_current);
}

void DataSet::close()
{
    if (!isActive())
        return;
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    closeCursor();
}

void DataSet::closeCursor()
{
    if (!isActive())
        return;
    if (auto& select = m_statements[0])
        select->close();
    if (m_fetchStatement)
        m_fetchStatement->close();
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_buffer.clear();
    m_blobCache.clear();
    m_allFetched = true;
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
    if (const auto known = m_primaryKeys.find(relation); known != m_primaryKeys.end())
        return known->second;
    SqlStatement st(m_database, m_transaction);
    st.setSql(QStringLiteral(
        "select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS c "
        "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "where c.RDB$RELATION_NAME = :RELATION and c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
        "order by s.RDB$FIELD_POSITION"));
    st.setParam(QStringLiteral("RELATION"), relation);
    st.execute();
    QStringList names;
    while (st.next())
        names << st.field(0).toString();
    st.close();
    m_primaryKeys[relation] = names;
    return names;
}

void DataSet::setSelectParams(const QVariantMap& values)
{
    m_selectParams.clear();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_selectParams.insert(it.key().toUpper(), it.value());
}

void DataSet::bindSelectParams(SqlStatement& statement)
{
    for (const QString& name : statement.paramNames()) {
        const auto value = m_selectParams.constFind(name);
        if (value == m_selectParams.constEnd())
            fail(QStringLiteral("パラメーター %1 の値がありません。").arg(name));
        statement.setParam(name, *value);
    }
}

SqlStatement& DataSet::cursor() const
{
    return m_deferred.isEmpty() ? *m_statements[0] : *m_fetchStatement;
}

bool DataSet::fetchRow()
{
    if (m_allFetched)
        return false;
    SqlStatement& select = cursor();
    const size_t start = m_cells.size();
    while (select.next()) {
        if (m_deferred.isEmpty()) {
            for (int c = 0; c < m_columns; ++c)
                m_cells.push_back(select.field(c));
        } else {
            // Blob cells stay empty; the row's last cell marks them as not read yet.
            for (int source : m_deferred.cellSources)
                m_cells.push_back(source < 0 ? QVariant() : select.field(source));
            m_cells.push_back(true);
        }
        if (acceptRow(m_cells.data() + start))
            return true;
        m_cells.resize(start);
    }
    select.close();
    m_allFetched = true;
    return false;
}

bool DataSet::fetchUntil(int row)
{
    while (rowCount() <= row)
        if (!fetchRow())
            return false;
    return true;
}

void DataSet::loadBlobIds(int r) const
{
    if (m_deferred.isEmpty() || r < 0 || r >= rowCount())
        return;
    QVariant* cells = m_cells.data() + size_t(r) * size_t(m_stride);
    if (cells[m_columns].isNull())
        return; // read already, or a row posted here with its blob ids
    if (!m_blobIdStatement) {
        m_blobIdStatement = std::make_unique<SqlStatement>(m_database, m_transaction);
        m_blobIdStatement->setSql(m_deferred.blobSql);
    }
    SqlStatement& st = *m_blobIdStatement;
    st.setSql(m_deferred.blobSql);
    for (size_t k = 0; k < m_deferred.keyColumns.size(); ++k)
        st.setParam(QStringLiteral("K%1").arg(k), cells[m_deferred.keyColumns[k]]);
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    const bool found = st.next();
    for (size_t b = 0; b < m_deferred.blobColumns.size(); ++b)
        cells[m_deferred.blobColumns[b]] = found ? st.field(int(b)) : QVariant();
    cells[m_columns] = QVariant();
}

void DataSet::fetchAll()
{
    while (fetchRow()) {
    }
}

void DataSet::checkActive() const
{
    if (!isActive())
        fail(QStringLiteral("データセットが開かれていません。"));
}

void DataSet::updateRecord()
{
    if ((m_state != State::Edit && m_state != State::Insert) || m_updatingRecord)
        return;
    m_updatingRecord = true;
    m_updateRefused = false;
    {
        const auto done = qScopeGuard([this] { m_updatingRecord = false; });
        emit updatingRecord();
    }
    if (std::exchange(m_updateRefused, false))
        throw AbortOperation();
}

void DataSet::checkBrowseMode()
{
    checkActive();
    updateRecord();
    if (m_state == State::Edit || m_state == State::Insert)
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
    if (m_disableCount == 0)
        return;
    if (--m_disableCount == 0)
        notifyRecord();
}

// Navigation ---------------------------------------------------------------

void DataSet::first()
{
    checkBrowseMode();
    fetchUntil(0);
    m_bof = true;
    m_eof = rowCount() == 0;
    scrolledTo(rowCount() > 0 ? 0 : -1);
}

void DataSet::last()
{
    checkBrowseMode();
    fetchAll();
    m_bof = rowCount() == 0;
    m_eof = true;
    scrolledTo(rowCount() - 1);
}

void DataSet::next()
{
    checkBrowseMode();
    if (fetchUntil(m_current + 1)) {
        m_bof = m_eof = false;
        scrolledTo(m_current + 1);
    } else {
        m_eof = true;
    }
}

void DataSet::prior()
{
    checkBrowseMode();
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
    return m_state != State::Insert && !fetchUntil(0);
}

int DataSet::recNo() const
{
    if (m_state == State::Insert)
        return rowCount() + 1;
    return m_current + 1;
}

void DataSet::setRecNo(int recNo)
{
    checkBrowseMode();
    if (recNo < 1 || !fetchUntil(recNo - 1))
        return;
    m_bof = m_eof = false;
    scrolledTo(recNo - 1);
}

int DataSet::recordCount()
{
    if (!isActive())
        return 0;
    fetchAll();
    return rowCount();
}

bool DataSet::locate(const QStringList& columns, const QVariantList& values)
{
    checkBrowseMode();
    if (columns.size() != values.size())
        fail(QStringLiteral("locate: 列と値の数が合いません。"));
    std::vector<std::pair<int, QVariant>> keys;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        Field* f = fieldByName(columns[i]);
        keys.emplace_back(f->column(), f->normalized(values[i]));
    }
    for (int r = 0; fetchUntil(r); ++r) {
        const QVariant* cells = row(r);
        bool match = true;
        for (const auto& [column, value] : keys) {
            const QVariant& cell = cells[column];
            match = cell.isNull() ? value.isNull() : (!value.isNull() && cell == value);
            if (!match)
                break;
        }
        if (match) {
            m_bof = m_eof = false;
            scrolledTo(r);
            return true;
        }
    }
    return false;
}

// Rows ---------------------------------------------------------------------

bool DataSet::fetchRowsUntil(int row)
{
    if (!isActive() || row < 0)
        return false;
    if (m_state == State::Insert && row == rowCount())
        return true;
    return fetchUntil(row);
}

int DataSet::rowsFetched() const
{
    if (!isActive())
        return 0;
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
    if ((m_state == State::Edit || m_state == State::Insert) && r == currentRow())
        return m_buffer[size_t(column)];
    if (r >= rowCount())
        return {};
    if (isDeferredBlob(column))
        loadBlobIds(r);
    return row(r)[column];
}

QStringList DataSet::columnTexts(const QString& fieldName)
{
    QStringList texts;
    const Field* f = findField(fieldName);
    if (!f || !isActive())
        return texts;
    fetchAll();
    for (int r = 0; r < rowsFetched(); ++r)
        texts << f->textAt(r);
    return texts;
}

// Values -------------------------------------------------------------------

QVariant DataSet::currentValue(int column) const
{
    if (column < 0 || !isActive())
        return {};
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[size_t(column)];
    if (m_current < 0)
        return {};
    if (isDeferredBlob(column))
        loadBlobIds(m_current);
    return row(m_current)[column];
}

QVariant DataSet::oldValue(int column) const
{
    if (column < 0 || !isActive() || m_current < 0 || m_state == State::Insert)
        return {};
    if (isDeferredBlob(column))
        loadBlobIds(m_current);
    return row(m_current)[column];
}

bool DataSet::isDeferredBlob(int column) const
{
    return !m_deferred.isEmpty() && size_t(column) < m_deferred.cellSources.size() &&
           m_deferred.cellSources[size_t(column)] < 0;
}

void DataSet::setCurrentValue(Field& field, const QVariant& value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        fail(QStringLiteral("データセットが編集中ではありません。"));
    m_buffer[size_t(field.column())] = field.normalized(value);
    emit rowChanged(currentRow());
    if (!controlsDisabled())
        emit fieldChanged(&field);
}

QByteArray DataSet::blobContents(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.metaType() != QMetaType::fromType<BlobId>())
        return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray()
                                                              : value.toString().toUtf8();
    const BlobId id = value.value<BlobId>();
    if (id.isNull())
        return {};
    if (const QByteArray* held = m_blobCache.find(id))
        return *held;
    m_transaction.ensureStarted();
    const QByteArray bytes = BlobIo::read(m_transaction, id);
    ++m_blobReads;
    m_blobCache.insert(id, bytes);
    return bytes;
}

BlobSource DataSet::blobSource(const QVariant& value)
{
    if (value.isNull() || value.metaType() != QMetaType::fromType<BlobId>())
        return BlobSource::known(blobContents(value));
    const BlobId id = value.value<BlobId>();
    if (id.isNull())
        return BlobSource::known({});
    if (const QByteArray* held = m_blobCache.find(id))
        return BlobSource::known(*held);
    m_transaction.ensureStarted();
    return BlobSource::unread(m_database.attachment(), m_transaction.handle(), id,
                              BlobIo::length(m_transaction, id));
}

// Changes ------------------------------------------------------------------

void DataSet::append()
{
    checkBrowseMode();
    fetchAll();
    m_buffer.assign(size_t(m_stride), QVariant());
    setState(State::Insert);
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
    scrolledTo(m_current);
}

void DataSet::edit()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (isEmpty()) {
        append();
        return;
    }
    runHook(m_beforeEdit);
    loadBlobIds(m_current);
    const QVariant* cells = row(m_current);
    m_buffer.assign(cells, cells + m_stride);
    setState(State::Edit);
}

void DataSet::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const bool inserting = m_state == State::Insert;
    m_buffer.clear();
    setState(State::Browse);
    if (inserting) {
        emit rowRemoved(rowCount());
        scrolledTo(m_current);
    } else {
        emit rowChanged(m_current);
        notifyRecord();
    }
}

void DataSet::checkRequired() const
{
    for (const auto& f : m_fields) {
        const QVariant& value = m_buffer[size_t(f->column())];
        if (f->required() && isEmptyValue(value))
            throw DatabaseError(
                QStringLiteral("「%1」が入力されていません。").arg(f->displayLabel()),
                DatabaseError::Category::Constraint);
        if (f->tooLong(value))
            throw DatabaseError(f->tooLongMessage(), DatabaseError::Category::Constraint);
    }
}

void DataSet::bindParams(SqlStatement& statement, const QVariant* current, const QVariant* old)
{
    for (const QString& name : statement.paramNames()) {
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
        const int column = columnIndex(statement.fieldInfo(i).name);
        if (column >= 0)
            cells[size_t(column)] = statement.field(i);
    }
}

void DataSet::verifyUnchanged()
{
    if (!m_updateCheck || m_rowCheck.isEmpty())
        return;
    if (!m_checkStatement)
        m_checkStatement = std::make_unique<SqlStatement>(m_database, m_transaction);
    loadBlobIds(m_current);
    m_rowCheck.verify(*m_checkStatement, row(m_current));
}

std::optional<std::vector<QVariant>> DataSet::storedRecord()
{
    checkActive();
    if (m_current < 0 || m_sql[int(Statement::Refresh)].isEmpty())
        return std::nullopt;
    loadBlobIds(m_current);
    std::vector<QVariant> stored(row(m_current), row(m_current) + m_stride);
    SqlStatement& refresh = statementFor(Statement::Refresh);
    bindParams(refresh, stored.data(), stored.data());
    m_transaction.ensureStarted();
    refresh.execute();
    const auto closeRefresh = qScopeGuard([&refresh] { refresh.close(); });
    if (!refresh.next())
        return std::nullopt;
    readBack(refresh, stored);
    if (m_stride > m_columns)
        stored[size_t(m_columns)] = QVariant(); // blob ids read with it
    return stored;
}

QList<Field*> DataSet::fieldsChangedIn(const std::vector<QVariant>& stored)
{
    QList<Field*> changed;
    if (m_current < 0)
        return changed;
    loadBlobIds(m_current);
    const QVariant* read = row(m_current);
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
    if (m_current < 0 || stored.size() != size_t(m_stride))
        return;
    std::copy(stored.begin(), stored.end(), m_cells.begin() + qsizetype(m_current) * m_stride);
}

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
        emit rowChanged(m_current);
        notifyRecord();
        return;
    }
    dropCurrentRow();
}

void DataSet::dropCurrentRow()
{
    const auto begin = m_cells.begin() + qsizetype(m_current) * m_stride;
    m_cells.erase(begin, begin + m_stride);
    emit rowRemoved(m_current);
    emit afterDelete();
    const int next = std::min(m_current, rowCount() - 1);
    m_bof = m_eof = rowCount() == 0;
    scrolledTo(next);
}

void DataSet::post()
{
    checkActive();
    updateRecord();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    const bool inserting = m_state == State::Insert;
    runHook(m_beforePost);
    checkRequired();
    // Rows not fetched yet could otherwise come back from the open cursor
    // after this change.
    fetchAll();
    m_transaction.ensureStarted();

    std::vector<QVariant> posted = m_buffer;
    const QVariant* old = inserting ? posted.data() : row(m_current);
    if (!inserting)
        verifyUnchanged();
    SqlStatement& write = statementFor(inserting ? Statement::Insert : Statement::Modify);
    bindParams(write, posted.data(), old);
    write.execute();
    if (write.fieldCount() > 0) // "returning" columns, e.g. generated keys
        readBack(write, posted);

    if (!m_sql[int(Statement::Refresh)].isEmpty()) {
        SqlStatement& refresh = statementFor(Statement::Refresh);
        bindParams(refresh, posted.data(), old);
        refresh.execute();
        if (refresh.next())
            readBack(refresh, posted);
        refresh.close();
    }
    runHook(m_afterWrite);

    if (inserting) {
        m_cells.insert(m_cells.end(), std::make_move_iterator(posted.begin()),
                       std::make_move_iterator(posted.end()));
        m_current = rowCount() - 1;
    } else {
        std::move(posted.begin(), posted.end(), m_cells.begin() + qsizetype(m_current) * m_stride);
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
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_state == State::Edit)
        cancel();
    if (isEmpty())
        fail(QStringLiteral("削除するレコードがありません。"));
    runHook(m_beforeDelete);
    fetchAll();
    m_transaction.ensureStarted();
    verifyUnchanged();
    SqlStatement& remove = statementFor(Statement::Delete);
    loadBlobIds(m_current);
    const QVariant* cells = row(m_current);
    bindParams(remove, cells, cells);
    remove.execute();
    runHook(m_afterWrite);
    dropCurrentRow();
}
