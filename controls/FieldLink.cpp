/*
 * Connects one control to a field of a data source's dataset and turns the dataset's signals into
 * refresh, stateChanged and updateRecord for the control. write() goes through beginEdit(), which
 * asks the data source to edit and turns a refusal into a refresh. A flag set around the link's
 * own write keeps its field change from refreshing the control.
 */
#include "controls/FieldLink.h"

#include "data/AbortOperation.h"
#include "data/DataSource.h"
#include "data/Field.h"

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::setDataSource(DataSource* source)
{
    if (source == m_source)
        return;
    // The old source's connections are dropped first so a previous source can no longer signal
    // this link.
    for (auto& c : m_connections)
        disconnect(c);
    m_source = source;
    if (m_source) {
        m_connections[0] =
            connect(m_source, &DataSource::dataChanged, this, &FieldLink::onDataChanged);
        m_connections[1] =
            connect(m_source, &DataSource::stateChanged, this, &FieldLink::onStateChanged);
        m_connections[2] =
            connect(m_source, &DataSource::updatingRecord, this, &FieldLink::updateRecord);
    }
    emit refresh();
}

void FieldLink::setFieldName(const QString& name)
{
    m_fieldName = name;
    emit refresh();
}

Field* FieldLink::field() const
{
    if (!m_source || m_fieldName.isEmpty())
        return nullptr;
    DataSet* ds = m_source->dataSet();
    if (!ds || !ds->isActive())
        return nullptr;
    return ds->findField(m_fieldName);
}

bool FieldLink::editing() const
{
    const DataSet* ds = m_source ? m_source->dataSet() : nullptr;
    return ds && ds->hasPendingRecord();
}

int FieldLink::maxLength() const
{
    const Field* f = field();
    // 32767 is QLineEdit's default limit, used when there is no field or its size is not positive.
    return f && f->size() > 0 ? f->size() : 32767;
}

QVariant FieldLink::value() const
{
    Field* f = field();
    return f ? f->value() : QVariant();
}

QString FieldLink::text() const
{
    Field* f = field();
    return f ? f->asString() : QString();
}

bool FieldLink::beginEdit()
{
    if (!field()) {
        emit refresh();
        return false;
    }
    if (editing())
        return true;
    try {
        // edit() may return without the dataset editing, so the result below is checked again
        // rather than assumed.
        m_source->edit();
    } catch (const AbortOperation&) {
        // A rule refused the edit and has told the user; the change is dropped.
        emit refresh();
        return false;
    }
    return editing();
}

bool FieldLink::write(const QVariant& value)
{
    if (!beginEdit())
        return false;
    // While set, onDataChanged ignores this field's change, so the control is not refreshed with
    // the value it just wrote.
    m_writing = true;
    try {
        field()->setValue(value);
    } catch (...) {
        m_writing = false;
        emit refresh();
        throw;
    }
    m_writing = false;
    return true;
}

void FieldLink::onDataChanged(Field* changed)
{
    // A null field always refreshes; a named one refreshes only when it is this link's field and
    // the change did not come from write().
    if (changed == nullptr || (!m_writing && changed->fieldName() == m_fieldName))
        emit refresh();
}

void FieldLink::onStateChanged(DataSet::State state)
{
    emit stateChanged(state);
    if (state == DataSet::State::Inactive)
        emit refresh();
}
