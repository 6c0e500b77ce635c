/*
 * Lets a data-aware edit use the result of ReturnKeys::moveFor for Return handling, moving focus
 * forward or back and accepting the key so no parent acts on it.
 */
#include "controls/TDBReturnEdit.h"

#include "controls/ReturnKeys.h"

#include <QKeyEvent>

TDBReturnEdit::TDBReturnEdit(QWidget* parent) : TDBEdit(parent) {}

void TDBReturnEdit::keyPressEvent(QKeyEvent* event)
{
    switch (ReturnKeys::moveFor(*event, m_returnNext)) {
    case ReturnKeys::Move::Next:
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
    TDBEdit::keyPressEvent(event);
}

void TDBReturnEdit::focusInEvent(QFocusEvent* event)
{
    TDBEdit::focusInEvent(event);
    // Runs after the base handler; end(false) moves the cursor to the end without selecting.
    if (m_carretEnd)
        end(false);
}
