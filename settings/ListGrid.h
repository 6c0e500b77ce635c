#pragma once

#include <QStringList>
#include <QTableWidget>

// A one-column grid of text rows that the user types into, with the list
// commands of the settings pages: up, down, append, delete. It always holds
// at least one row. After an append every cell that becomes current is
// edited at once, until up, down or delete closes the editor.
class ListGrid : public QTableWidget
{
    Q_OBJECT

public:
    explicit ListGrid(QWidget* parent = nullptr);

    // Every row's text, blank rows included, the open editor's text too.
    QStringList texts();
    // The rows replaced by these texts; no texts leave one empty row.
    void setTexts(const QStringList& texts);
    QString textAt(int row) const;

    void moveUp();
    void moveDown();
    void appendRow();
    void deleteRow();
    // Writes the open editor's text into its cell and closes the editor.
    void finishEditing();

signals:
    // A key was pressed in the grid or a cell's text was changed by the user.
    void edited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void swapRows(int a, int b);
    void ensureItems();
    // The editor of the current cell, when one is open.
    QWidget* openEditor() const;

    bool m_editAlways = false;
    bool m_filling = false;
};
