/*
 * Stands between a dataset and data-aware controls. It connects to four of the dataset's signals
 * and passes on state and data changes only while enabled, while updatingRecord is forwarded
 * signal to signal in any case. Changing the dataset or the enabled flag pushes the current state
 * and a whole-record change at once.
 */
#include "data/DataSource.h"

void DataSource::setDataSet(DataSet* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    // The old connections go first, so a former dataset no longer reaches this source.
    for (auto& c : m_connections)
        disconnect(c);
    m_dataSet = dataSet;
    if (m_dataSet) {
        m_connections[0] =
            connect(m_dataSet, &DataSet::stateChanged, this, &DataSource::onStateChanged);
        m_connections[1] =
            connect(m_dataSet, &DataSet::recordChanged, this, &DataSource::onRecordChanged);
        m_connections[2] =
            connect(m_dataSet, &DataSet::fieldChanged, this, &DataSource::onFieldChanged);
        m_connections[3] =
            connect(m_dataSet, &DataSet::updatingRecord, this, &DataSource::updatingRecord);
    }
    // Controls get the new state (Inactive when null) and a whole-record change, even after a
    // switch to no dataset.
    onStateChanged(state());
    onRecordChanged();
}

void DataSource::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    // Turning on resyncs controls at once; turning off emits nothing, because the handlers check
    // m_enabled.
    onStateChanged(state());
    onRecordChanged();
}

DataSet::State DataSource::state() const
{
    return m_dataSet ? m_dataSet->state() : DataSet::State::Inactive;
}

void DataSource::edit()
{
    // Only works from Browse; in any other state the call is ignored.
    if (m_dataSet && m_dataSet->state() == DataSet::State::Browse)
        m_dataSet->edit();
}

void DataSource::onStateChanged(DataSet::State state)
{
    if (m_enabled)
        emit stateChanged(state);
}

void DataSource::onRecordChanged()
{
    if (m_enabled)
        emit dataChanged(nullptr);
}

void DataSource::onFieldChanged(Field* field)
{
    if (m_enabled)
        emit dataChanged(field);
}
