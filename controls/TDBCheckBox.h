#pragma once

#include "controls/FieldLink.h"

#include <QCheckBox>

class DataSource;

// A check box bound to a flag field: checked writes 1, unchecked 0; a field
// holding anything but 1 (NULL included) shows unchecked. A click whose edit
// is refused leaves the box as it was.
class TDBCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TDBCheckBox(const QString& text = {}, QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

signals:
    // The user changed the box and the field took the new value.
    void userToggled(bool checked);

protected:
    void nextCheckState() override;

private:
    void showField();

    FieldLink m_link;
};
