/*
 * A multi-line plain text edit that emits editingFinished on losing focus or on Ctrl+Return or
 * Ctrl+Enter, but only when the text changed since it was last shown or handed on.
 */
#include "report/MemoTextEdit.h"

#include <QKeyEvent>

MemoTextEdit::MemoTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setMaximumHeight(fontMetrics().lineSpacing() * 5);
}

void MemoTextEdit::showText(const QString& text)
{
    setPlainText(text);
    document()->setModified(false);
}

void MemoTextEdit::finish()
{
    if (!document()->isModified())
        return;
    // Cleared before emitting, so a later focus-out with no new typing stays silent.
    document()->setModified(false);
    emit editingFinished();
}

void MemoTextEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    finish();
}

void MemoTextEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        finish();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
