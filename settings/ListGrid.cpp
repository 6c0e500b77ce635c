/*
 * Single-column QTableWidget in which every cell is given an item, so textAt and texts read real
 * items. The m_filling flag marks changes made by code, and the itemChanged handler ignores those,
 * so only the user's edits emit edited. m_editAlways is set by appendRow and cleared by
 * finishEditing; while it is set, currentChanged opens an editor on each new current cell. The
 * list commands close any open editor first, so the rows they move or remove carry the committed
 * text.
 */
#include "settings/ListGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>

ListGrid::ListGrid(QWidget* parent) : QTableWidget(1, 1, parent)
{
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
    setColumnWidth(0, 253);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Not on every change of the current cell: only after an append.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(false);
    // The constructor's one row gets its item at once, without emitting edited.
    ensureItems();
    setCurrentCell(0, 0);
    // Changes made while m_filling is set come from code, not from the user.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!m_filling)
            emit edited();
    });
}

void ListGrid::ensureItems()
{
    // Restores m_filling's earlier value on return.
    const QScopedValueRollback filling(m_filling, true);
    for (int r = 0; r < rowCount(); ++r)
        if (!item(r, 0))
            setItem(r, 0, new QTableWidgetItem);
}

QString ListGrid::textAt(int row) const
{
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->text() : QString();
}

QStringList ListGrid::texts()
{
    finishEditing();
    QStringList all;
    for (int r = 0; r < rowCount(); ++r)
        all << textAt(r);
    return all;
}

void ListGrid::setTexts(const QStringList& texts)
{
    // What the editor holds is dropped with the rows it was typed into.
    if (QWidget* editor = openEditor())
        QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Replacing the list ends an append's edit-on-entry mode.
    m_editAlways = false;
    const QScopedValueRollback filling(m_filling, true);
    // Fresh items throughout: nothing of a longer list survives.
    setRowCount(0);
    // At least one row: an empty list leaves one blank row, and 3 texts give rows 0 to 2.
    setRowCount(std::max<int>(1, int(texts.size())));
    for (int r = 0; r < rowCount(); ++r)
        setItem(r, 0, new QTableWidgetItem(r < texts.size() ? texts[r] : QString()));
    setCurrentCell(0, 0);
}

QWidget* ListGrid::openEditor() const
{
    // The index widget of the current cell is taken as the editor only in EditingState; otherwise
    // the result is null.
    return state() == QAbstractItemView::EditingState ? indexWidget(currentIndex()) : nullptr;
}

void ListGrid::finishEditing()
{
    m_editAlways = false;
    if (QWidget* editor = openEditor()) {
        // commitData writes the text into the item before the editor is closed; closing alone
        // would drop it.
        commitData(editor);
        QAbstractItemView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void ListGrid::swapRows(int a, int b)
{
    // takeItem empties both cells, so the items themselves change places; setItem under m_filling
    // emits no edited.
    QTableWidgetItem* first = takeItem(a, 0);
    QTableWidgetItem* second = takeItem(b, 0);
    const QScopedValueRollback filling(m_filling, true);
    setItem(a, 0, second);
    setItem(b, 0, first);
}

void ListGrid::moveUp()
{
    finishEditing();
    const int row = currentRow();
    // A single row, no current row or the first row cannot move up.
    if (rowCount() < 2 || row <= 0)
        return;
    swapRows(row, row - 1);
    setCurrentCell(row - 1, 0);
}

void ListGrid::moveDown()
{
    finishEditing();
    const int row = currentRow();
    // Covers the last row: with 3 rows, row 2 stays where it is.
    if (row < 0 || row >= rowCount() - 1)
        return;
    swapRows(row, row + 1);
    setCurrentCell(row + 1, 0);
}

void ListGrid::appendRow()
{
    finishEditing();
    const int row = rowCount();
    {
        const QScopedValueRollback filling(m_filling, true);
        // Only creating the row counts as filling; the edit that follows is the user's.
        setRowCount(row + 1);
        setItem(row, 0, new QTableWidgetItem);
    }
    setFocus();
    // Set before setCurrentCell so that currentChanged opens the editor; edit() below covers the
    // case where it did not.
    m_editAlways = true;
    setCurrentCell(row, 0);
    if (!openEditor())
        edit(currentIndex());
}

void ListGrid::deleteRow()
{
    finishEditing();
    const int row = currentRow();
    if (row < 0)
        return;
    const QScopedValueRollback filling(m_filling, true);
    // The only row is blanked instead of removed, which keeps at least one row.
    if (rowCount() == 1) {
        item(0, 0)->setText(QString());
        return;
    }
    removeRow(row);
    // Deleting the last row moves to the new last row: with 3 rows, deleting row 2 makes row 1
    // current.
    setCurrentCell(std::min(row, rowCount() - 1), 0);
}

void ListGrid::keyPressEvent(QKeyEvent* event)
{
    // Every key press counts as an edit, whether or not it changes any text, and is reported
    // before the table handles it.
    emit edited();
    QTableWidget::keyPressEvent(event);
}

void ListGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    // Skipped while an editor is already open, so a second edit never starts.
    if (m_editAlways && current.isValid() && state() != QAbstractItemView::EditingState)
        edit(current);
}
