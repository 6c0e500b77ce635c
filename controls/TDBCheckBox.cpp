/*
 * Shows a flag field in the check box; a click writes the new flag through the link before the box
 * changes.
 */
#include "controls/TDBCheckBox.h"

#include "data/Field.h"

#include <QSignalBlocker>

TDBCheckBox::TDBCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    connect(&m_link, &FieldLink::refresh, this, &TDBCheckBox::showField);
}

void TDBCheckBox::showField()
{
    // Blocked so redrawing from the field emits no toggled signals.
    const QSignalBlocker blocker(this);
    Field* f = m_link.field();
    setChecked(f && !f->isNull() && f->asInteger() == 1);
}

void TDBCheckBox::nextCheckState()
{
    const bool checked = !isChecked();
    if (!m_link.write(checked ? 1 : 0))
        return; // refused: the box stays as the field is
    showField();
    emit userToggled(checked);
}
