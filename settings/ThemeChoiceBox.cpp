/*
 * Wraps a combo box around one column of a list dataset and rebuilds its items whenever the
 * dataset signals rowsReset or the popup opens. The chosen text is carried over by hand each time.
 * It emits entered when focus comes from another control, and closedUp after the popup closes.
 */
#include "settings/ThemeChoiceBox.h"

#include "data/DataSet.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

ThemeChoiceBox::ThemeChoiceBox(DataSet& list, const QString& column, QWidget* parent)
    : QComboBox(parent), m_list(list), m_column(column)
{
    // Editable only so that it can show a text that is no longer listed.
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(15);
    connect(&m_list, &DataSet::rowsReset, this, &ThemeChoiceBox::reloadList);
    reloadList();
}

void ThemeChoiceBox::reloadList()
{
    const QString chosen = currentText();
    const QSignalBlocker quiet(this);
    clear();
    if (m_list.isActive())
        addItems(m_list.columnTexts(m_column));
    // findText returns -1 for a text no longer listed, so no item is selected, and setEditText
    // then puts the text back in the read-only edit. The blocker keeps clear and reselection from
    // emitting change signals.
    setCurrentIndex(findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    setEditText(chosen);
}

void ThemeChoiceBox::showPopup()
{
    reloadList();
    QComboBox::showPopup();
}

void ThemeChoiceBox::hidePopup()
{
    QComboBox::hidePopup();
    emit closedUp();
}

void ThemeChoiceBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    // Focus that comes back from the box's own popup, or from the window being activated, does not
    // count as entering the box.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit entered();
}
