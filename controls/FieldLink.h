#pragma once

#include "data/DataSet.h"
#include "data/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class DataSource;
class Field;

// Binds one control to a field of a data source. It tells the control when to
// show the field again (record moved, dataset opened or closed, the field set
// by someone else, an edit refused) and writes the control's changes: the
// first change asks the data source to edit; when a before-edit rule refuses
// (AbortOperation), nothing is written and the control is told to show the
// field's value again, so the user's keystroke is lost.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    void setFieldName(const QString& name);
    QString fieldName() const { return m_fieldName; }

    // The bound field of an open dataset; null otherwise.
    Field* field() const;
    bool active() const { return field() != nullptr; }
    bool editing() const;

    // What a line edit bound to the field may hold: the text column's length
    // in characters, else QLineEdit's own limit.
    int maxLength() const;
    // The field's value (blobs as contents); null when unbound.
    QVariant value() const;
    QString text() const;

    // Puts the dataset into edit state if it browses. False when it cannot
    // (no field) or a rule refused; then refresh() has been emitted.
    bool beginEdit();
    // beginEdit(), then the value into the field. False when refused.
    bool write(const QVariant& value);

signals:
    // The control shows the field's value again.
    void refresh();
    // The control writes any text it holds back into the field now.
    void updateRecord();
    void stateChanged(DataSet::State state);

private:
    void onDataChanged(Field* changed);
    void onStateChanged(DataSet::State state);

    QPointer<DataSource> m_source;
    QString m_fieldName;
    QMetaObject::Connection m_connections[3];
    bool m_writing = false;
};
