/*
 * Maps a key press to a focus move: Return or keypad Enter when returnNext is set, and Shift+Up or
 * Shift+Down regardless.
 */
#include "controls/ReturnKeys.h"

#include <QKeyEvent>

namespace ReturnKeys {

Move moveFor(const QKeyEvent& event, bool returnNext)
{
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const int key = event.key();
    const bool isReturn = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Shift turns Return into a move back.
    if (returnNext && isReturn)
        return shift ? Move::Previous : Move::Next;
    if (shift && key == Qt::Key_Up)
        return Move::Previous;
    if (shift && key == Qt::Key_Down)
        return Move::Next;
    return Move::None;
}

} // namespace ReturnKeys
