#pragma once

#include <QLineEdit>

// A plain single-line edit that moves on with Return, like TDBReturnEdit.
class TReturnEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TReturnEdit(QWidget* parent = nullptr);

    bool ReturnNext() const { return m_returnNext; }
    void setReturnNext(bool on) { m_returnNext = on; }
    bool CarretEnd() const { return m_carretEnd; }
    void setCarretEnd(bool on) { m_carretEnd = on; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool m_returnNext = true;
    bool m_carretEnd = false;
};
