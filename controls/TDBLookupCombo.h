#pragma once

#include "controls/FieldLink.h"

#include "data/DataSource.h"

#include <QComboBox>
#include <QPointer>

class DataSource;

// An editable drop-down bound to a text field (optional), offering the texts
// of one column of a list dataset (a Table through its data source). Free
// text is accepted; typing and choosing write the field. The list follows
// the list dataset (reopened, refiltered). 15 rows are shown at most.
class TDBLookupCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit TDBLookupCombo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

    // The list: the data source of a list dataset and the column shown.
    void setListSource(DataSource* source, const QString& listField);
    DataSource* listSource() const { return m_listSource; }
    // Reads the list dataset's texts again.
    void reloadList();
    QStringList listTexts() const;

signals:
    // The text changed, by the user or because the record moved.
    void valueTextChanged(const QString& text);

private:
    void showField();
    void onUserText(const QString& text);

    FieldLink m_link;
    QPointer<DataSource> m_listSource;
    QString m_listField;
    QMetaObject::Connection m_listConnections[2];
    QString m_lastText;
};
