#pragma once

#include "controls/TDBEdit.h"

// A data-aware edit that moves on with Return: Return to the next control in
// tab order, Shift+Return to the previous one, Shift+Down/Shift+Up likewise.
class TDBReturnEdit : public TDBEdit
{
    Q_OBJECT

public:
    explicit TDBReturnEdit(QWidget* parent = nullptr);

    // Return and Shift+Return move the focus (default true).
    bool ReturnNext() const { return m_returnNext; }
    void setReturnNext(bool on) { m_returnNext = on; }
    // On receiving the focus the caret goes after the last character (default false).
    bool CarretEnd() const { return m_carretEnd; }
    void setCarretEnd(bool on) { m_carretEnd = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_returnNext = true;
    bool m_carretEnd = false;
};
