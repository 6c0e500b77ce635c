#pragma once

#include "data/DataSet.h"

#include <QObject>
#include <QPointer>

// What data-aware controls bind to: a dataset, whose state changes and data
// changes it passes on while it is enabled.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return m_dataSet; }
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    // The dataset's state; Inactive when there is none.
    DataSet::State state() const;
    // Controls call this before their first change: puts the dataset into
    // edit state (may throw AbortOperation from a before-edit veto).
    void edit();

signals:
    // Controls holding typed text write it into the record now (forwarded
    // whether the source is enabled or not).
    void updatingRecord();
    void stateChanged(DataSet::State state);
    // field is null when the whole record changed (moved, reopened, posted,
    // cancelled), else the field whose value was set.
    void dataChanged(Field* field);

private:
    void onStateChanged(DataSet::State state);
    void onRecordChanged();
    void onFieldChanged(Field* field);

    QPointer<DataSet> m_dataSet;
    bool m_enabled = true;
    QMetaObject::Connection m_connections[4];
};
