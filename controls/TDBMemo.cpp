/*
 * Binds a plain-text editor to a memo field through m_link. Each path that can change the text
 * (keys, input-method commits and mime inserts) first calls beginEdit, and a refused edit drops
 * the input. showField puts the field's text in with signals blocked, so onTextChanged writes only
 * the user's edits.
 */
#include "controls/TDBMemo.h"

#include "data/Field.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// Keys that change the text of a plain-text editor.
bool changesText(const QKeyEvent& e)
{
    // Editing shortcuts are matched before plain keys, because their key codes alone would pass
    // the printable test below.
    if (e.matches(QKeySequence::Paste) || e.matches(QKeySequence::Cut) ||
        e.matches(QKeySequence::Undo) || e.matches(QKeySequence::Redo) ||
        e.matches(QKeySequence::DeleteEndOfWord) || e.matches(QKeySequence::DeleteStartOfWord))
        return true;
    switch (e.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        break;
    }
    const QString text = e.text();
    // Control or Alt with a printable key is treated as a shortcut and not as typing.
    return !text.isEmpty() && text.at(0).isPrint() &&
           !e.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
}

} // namespace

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(&m_link, &FieldLink::refresh, this, &TDBMemo::showField);
    connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::onTextChanged);
}

void TDBMemo::showField()
{
    const QString text = m_link.text();
    if (text == toPlainText())
        return;
    const QSignalBlocker blocker(this);
    setPlainText(text);
}

void TDBMemo::keyPressEvent(QKeyEvent* event)
{
    // The short-circuit means beginEdit is asked only for a key that edits a writable memo, so
    // arrows and read-only views start no edit.
    if (changesText(*event) && !isReadOnly() && !m_link.beginEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TDBMemo::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text needs an edit; preedit composition passes through.
    if (!event->commitString().isEmpty() && !m_link.beginEdit()) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TDBMemo::insertFromMimeData(const QMimeData* source)
{
    // Drops and pastes through mime data go through the same check as keys.
    if (!m_link.beginEdit())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

void TDBMemo::onTextChanged()
{
    // Text changed while the link is inactive is not written.
    if (!m_link.active())
        return;
    m_link.write(toPlainText());
}
