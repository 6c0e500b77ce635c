#pragma once

#include <QPlainTextEdit>

// A memo's text over several lines. Return starts a new line; the text is
// handed on when the edit loses the focus or on Ctrl+Return.
class MemoTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoTextEdit(QWidget* parent = nullptr);

    // Shows a text without handing it on.
    void showText(const QString& text);

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish();
};
