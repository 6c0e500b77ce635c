#pragma once

#include "controls/GridLayout.h"

#include <QLineEdit>
#include <QPointer>
#include <optional>

class DataSource;
class Field;

// The in-place editor of one cell of the banded grid: a line edit with the field's text (a
// date as "yyyy/MM/dd[ HH:mm:ss]"), its length and, for a lookup column, the list's texts
// offered. The first keystroke asks the dataset to edit; Return, Escape and leaving the
// editor are told to the grid, which owns where the editor stands and when it closes.
class GridCellEditor : public QLineEdit
{
    Q_OBJECT

public:
    // LookupTexts, when given, are offered in a drop-down list.
    GridCellEditor(DataSource* source, const GridColumn& column, const Field& field,
                   const std::optional<QStringList>& lookupTexts, QWidget* parent);

    const GridColumn& column() const { return m_column; }
    // A date cell that holds no date while its record is being edited: its text cannot go
    // into the field.
    bool holdsInvalidDate() const;
    // Writes Text into the column's field when the record is being edited; a text that is
    // no date leaves a date field as it was.
    static void write(DataSource* source, const GridColumn& column, const QString& text);

signals:
    void committed(); // Return
    void cancelled(); // Escape
    void left();      // the focus went elsewhere (not into the lookup's list)
    void refused();   // the dataset refused to edit: the typed text is dropped

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<DataSource> m_source;
    GridColumn m_column;
};
