#pragma once

#include "controls/FieldLink.h"

#include <QPlainTextEdit>

class DataSource;

// A multi-line text bound to a memo field. A key that would change the text
// first asks the dataset to edit; a refused edit swallows the key.
class TDBMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TDBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void showField();
    void onTextChanged();

    FieldLink m_link;
    bool m_showing = false;
};
