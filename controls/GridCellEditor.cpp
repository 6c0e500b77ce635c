/*
 * The in-place line edit of one banded-grid cell. The constructor fills it from the field: a date
 * column in the field's date format, anything else as text, limited to the field's size. It can
 * also offer a lookup list. The first user keystroke asks the data source to edit. Return, Escape
 * and focus loss only become signals for the grid to act on. The static write() puts text back
 * into the field only while the record is not browsing.
 */
#include "controls/GridCellEditor.h"

#include "data/AbortOperation.h"
#include "data/DataSource.h"
#include "data/DateText.h"
#include "data/Field.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>

namespace {

QString editFormat(const Field& f)
{
    // A Date field is shown without time; any other field in a date column is shown with time.
    return f.dataType() == FieldInfo::Type::Date ? DateText::dateFormat()
                                                 : DateText::dateTimeFormat();
}

// A date cell's text as a value: null when empty, a date, or a date and time.
QVariant cellDate(const DateText& typed)
{
    if (typed.empty)
        return QVariant();
    if (typed.time.isValid())
        return QDateTime(typed.date, typed.time);
    return typed.date;
}

Field* fieldOf(DataSource* source, const GridColumn& column)
{
    DataSet* ds = source ? source->dataSet() : nullptr;
    return ds ? ds->findField(column.fieldName) : nullptr;
}

} // namespace

GridCellEditor::GridCellEditor(DataSource* source, const GridColumn& column, const Field& field,
                               const std::optional<QStringList>& lookupTexts, QWidget* parent)
    : QLineEdit(parent), m_source(source), m_column(column)
{
    // A null date field starts as an empty editor rather than a formatted invalid date.
    if (column.kind == GridColumn::Kind::Date)
        setText(field.isNull() ? QString() : field.asDateTime().toString(editFormat(field)));
    else
        setText(field.asString());
    if (field.size() > 0)
        setMaxLength(field.size());
    if (lookupTexts) {
        auto* completer = new QCompleter(*lookupTexts, this);
        // The unfiltered popup always shows the whole list, not only the entries matching the
        // typed text.
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setMaxVisibleItems(15);
        setCompleter(completer);
    }
    // textEdited fires only for user edits, not for the setText above, so opening the editor
    // starts no edit.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_source)
            return;
        try {
            m_source->edit();
        } catch (const AbortOperation&) {
            emit refused();
        }
    });
}

bool GridCellEditor::holdsInvalidDate() const
{
    const Field* f = fieldOf(m_source, m_column);
    // Only a date column whose record is out of Browse and whose text parses to no date counts.
    // Empty text is allowed because it clears the field.
    return f && m_source->state() != DataSet::State::Browse &&
           m_column.kind == GridColumn::Kind::Date && DateText::parse(text()).isNoDate();
}

void GridCellEditor::write(DataSource* source, const GridColumn& column, const QString& text)
{
    Field* f = fieldOf(source, column);
    if (!f || source->state() == DataSet::State::Browse)
        return; // nothing typed, or the edit was refused
    if (column.kind == GridColumn::Kind::Date) {
        const DateText typed = DateText::parse(text);
        // For example, "abc" in a date cell is dropped and the field keeps its value, while blank
        // text writes null.
        if (typed.isNoDate())
            return; // not a date: the field keeps its value
        f->setValue(cellDate(typed));
    } else {
        f->setValue(text);
    }
}

void GridCellEditor::keyPressEvent(QKeyEvent* event)
{
    // Return and Escape are not passed to the line edit. The grid decides through the signals what
    // happens next.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit committed();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit cancelled();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void GridCellEditor::focusOutEvent(QFocusEvent* event)
{
    // Focus moving into the completer's open list is not counted as leaving the editor.
    if (!(completer() && completer()->popup()->isVisible()))
        emit left();
    QLineEdit::focusOutEvent(event);
}
