#pragma once

#include "controls/FieldLink.h"

#include <QLineEdit>

class DataSource;

// A single-line edit bound to a field. Every user change is written to the
// field at once; the first one asks the dataset to edit.
class TDBEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

private:
    void showField();
    void onTextEdited(const QString& text);

    FieldLink m_link;
};
