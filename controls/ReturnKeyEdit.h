#pragma once

#include "controls/ReturnKeys.h"

#include <QKeyEvent>

// The Return-key behaviour shared by the plain and the data-aware single-line
// edits: Return to the next control in tab order, Shift+Return to the
// previous one, Shift+Down/Shift+Up likewise; optionally the caret goes after
// the last character when the edit receives the focus.
template <class LineEdit> class ReturnKeyEdit : public LineEdit
{
public:
    explicit ReturnKeyEdit(QWidget* parent = nullptr) : LineEdit(parent) {}

    // Return and Shift+Return move the focus (default true).
    bool ReturnNext() const { return m_returnNext; }
    void setReturnNext(bool on) { m_returnNext = on; }
    // On receiving the focus the caret goes after the last character (default false).
    bool CarretEnd() const { return m_carretEnd; }
    void setCarretEnd(bool on) { m_carretEnd = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (ReturnKeys::moveFor(*event, m_returnNext)) {
        case ReturnKeys::Move::Next:
            event->accept();
            this->focusNextPrevChild(true);
            return;
        case ReturnKeys::Move::Previous:
            event->accept();
            this->focusNextPrevChild(false);
            return;
        case ReturnKeys::Move::None:
            break;
        }
        LineEdit::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override
    {
        LineEdit::focusInEvent(event);
        if (m_carretEnd)
            this->end(false);
    }

private:
    bool m_returnNext = true;
    bool m_carretEnd = false;
};
