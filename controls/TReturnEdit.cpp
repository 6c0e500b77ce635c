/*
 * Gives a plain line edit the same Return handling as the data-aware one: ReturnKeys::moveFor
 * chooses where focus moves, and other keys go to QLineEdit.
 */
#include "controls/TReturnEdit.h"

#include "controls/ReturnKeys.h"

#include <QKeyEvent>

TReturnEdit::TReturnEdit(QWidget* parent) : QLineEdit(parent) {}

void TReturnEdit::keyPressEvent(QKeyEvent* event)
{
    switch (ReturnKeys::moveFor(*event, m_returnNext)) {
    case ReturnKeys::Move::Next:
        // Accepting keeps the key from reaching the dialog, where Return could trigger a default
        // button.
        event->accept();
        focusNextPrevChild(true);
        return;
    case ReturnKeys::Move::Previous:
        event->accept();
        focusNextPrevChild(false);
        return;
    case ReturnKeys::Move::None:
        break;
    }
    QLineEdit::keyPressEvent(event);
}

void TReturnEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_carretEnd)
        end(false);
}
