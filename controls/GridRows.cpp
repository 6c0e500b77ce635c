#include "controls/GridRows.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <limits>

GridRows::GridRows(QObject* parent) : QObject(parent) {}

GridRows::~GridRows() = default;

void GridRows::setDataSet(DataSet* dataSet)
{
    m_dataSet = dataSet;
    m_reader.reset();
}

void GridRows::reload()
{
    m_reader.reset();
    m_known = 0;
    m_complete = false;
}

bool GridRows::ensureReader()
{
    if (!m_dataSet || !m_dataSet->isActive()) {
        m_reader.reset();
        return false;
    }
    const QStringList select = m_dataSet->statement(DataSet::Statement::Select);
    if (m_reader && m_reader->isActive() &&
        m_reader->statement(DataSet::Statement::Select) == select)
        return true;
    m_reader = std::make_unique<DataSet>(m_dataSet->database(), m_dataSet->transaction());
    m_reader->setSelectSql(select);
    // The same labels and display formats as the dataset's fields.
    for (Field* source : m_dataSet->fields()) {
        Field* f = m_reader->addField(source->fieldName());
        f->setDisplayFormat(source->displayFormat());
        f->setDisplayLabel(source->displayLabel());
    }
    m_reader->disableControls();
    m_reader->open();
    m_known = m_reader->isEmpty() ? 0 : 1;
    m_complete = m_known == 0;
    return true;
}

bool GridRows::inserting() const
{
    return m_dataSet && m_dataSet->state() == DataSet::State::Insert;
}

int GridRows::count(int wanted)
{
    if (!ensureReader())
        return 0;
    if (inserting())
        wanted = std::numeric_limits<int>::max();
    if (!m_complete && wanted > m_known) {
        m_reader->setRecNo(wanted);
        if (m_reader->recNo() == wanted) {
            m_known = wanted;
        } else {
            m_known = m_reader->recordCount();
            m_complete = true;
        }
    }
    return m_known + (inserting() ? 1 : 0);
}

bool GridRows::allFetched() const
{
    return m_complete;
}

bool GridRows::isInsertRow(int row)
{
    return inserting() && row == count() - 1;
}

bool GridRows::moveTo(int row)
{
    if (row < 0 || !ensureReader() || isInsertRow(row))
        return false;
    if (m_reader->recNo() != row + 1)
        m_reader->setRecNo(row + 1);
    return m_reader->recNo() == row + 1;
}

bool GridRows::isCurrent(int row)
{
    if (!m_dataSet || !m_dataSet->isActive())
        return false;
    if (isInsertRow(row))
        return true;
    if (m_dataSet->state() != DataSet::State::Edit)
        return false;
    return row == currentRow();
}

QVariant GridRows::key(int row)
{
    if (m_keyField.isEmpty())
        return row;
    if (isInsertRow(row))
        return m_dataSet->fieldByName(m_keyField)->value();
    if (!moveTo(row))
        return {};
    return m_reader->fieldByName(m_keyField)->value();
}

Field* GridRows::fieldAt(int row, const QString& field)
{
    if (isCurrent(row))
        return m_dataSet->findField(field);
    if (!moveTo(row))
        return nullptr;
    return m_reader->findField(field);
}

QVariant GridRows::value(int row, const QString& field)
{
    Field* f = fieldAt(row, field);
    return f ? f->value() : QVariant();
}

QString GridRows::displayText(int row, const QString& field)
{
    Field* f = fieldAt(row, field);
    return f ? f->displayText() : QString();
}

QByteArray GridRows::bytes(int row, const QString& field)
{
    Field* f = fieldAt(row, field);
    return f ? f->asBytes() : QByteArray();
}

int GridRows::currentRow()
{
    if (!m_dataSet || !m_dataSet->isActive() || !ensureReader())
        return -1;
    if (inserting())
        return count() - 1;
    const int recNo = m_dataSet->recNo();
    if (recNo < 1)
        return -1;
    if (m_keyField.isEmpty())
        return recNo - 1;
    const QVariant wanted = m_dataSet->fieldByName(m_keyField)->oldValue();
    // Most often the reader holds the record at the same position.
    if (moveTo(recNo - 1) && m_reader->fieldByName(m_keyField)->value() == wanted)
        return recNo - 1;
    if (!m_reader->locate(m_keyField, wanted))
        return -1;
    const int row = m_reader->recNo() - 1;
    if (row + 1 > m_known)
        m_known = row + 1;
    return row;
}

bool GridRows::makeCurrent(int row)
{
    if (!m_dataSet || !m_dataSet->isActive())
        return false;
    if (isInsertRow(row) || row == currentRow())
        return true;
    if (m_keyField.isEmpty()) {
        m_dataSet->setRecNo(row + 1);
        return m_dataSet->recNo() == row + 1;
    }
    const QVariant k = key(row);
    return !k.isNull() && m_dataSet->locate(m_keyField, k);
}
