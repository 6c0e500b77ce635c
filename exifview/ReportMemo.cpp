/*
 * Each of the five overrides lets QPlainTextEdit handle the event first and then emits
 * inputHandled; TFormExifInfo connects that signal to EditorExifInfoChange, which reads the
 * selection again.
 */
#include "exifview/ReportMemo.h"

ReportMemo::ReportMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void ReportMemo::keyPressEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyPressEvent(event);
    // Emitted for every event, including those that change nothing, so the receiver must cost
    // little and give the same result when repeated.
    emit inputHandled();
}

void ReportMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    emit inputHandled();
}

void ReportMemo::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit inputHandled();
}

void ReportMemo::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit inputHandled();
}

void ReportMemo::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit inputHandled();
}
