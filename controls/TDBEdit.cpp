/*
 * Shows a field in a line edit and writes each user edit straight back through the link.
 */
#include "controls/TDBEdit.h"

#include "data/Field.h"

#include <QSignalBlocker>

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(&m_link, &FieldLink::refresh, this, &TDBEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::onTextEdited);
}

void TDBEdit::showField()
{
    const QSignalBlocker blocker(this);
    Field* f = m_link.field();
    const QString text = f ? f->asString() : QString();
    // The text is set only when it differs; the cursor keeps its place, clamped, so a cursor at 8
    // over a 5-character value lands at 5.
    if (text != this->text()) {
        const int pos = cursorPosition();
        setText(text);
        setCursorPosition(std::min(pos, int(text.size())));
    }
    setMaxLength(m_link.maxLength());
}

void TDBEdit::onTextEdited(const QString& text)
{
    m_link.write(text);
}
