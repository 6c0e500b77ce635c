/*
 * Edits a date or a date and time through a line edit and a calendar popup. When bound, it writes
 * to the field link; when unbound, it keeps the value only as text. Typed text stays pending until
 * one of three things commits it: editing finishes, Return is pressed with returnNext on, or the
 * link asks to update the record. Picks from the popup are written at once. After a bound write,
 * writeValue always shows the field again.
 */
#include "controls/TDBDateEdit.h"

#include "controls/DateCalendarPopup.h"
#include "data/DataSet.h"
#include "data/DateText.h"
#include "data/Field.h"
#include "prompt/Prompter.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

TDBDateEdit::TDBDateEdit(Prompter& prompter, Kind kind, QWidget* parent)
    : QWidget(parent), m_prompter(prompter), m_kind(kind), m_edit(new QLineEdit(this)),
      m_button(new QToolButton(this)), m_popup(new DateCalendarPopup(this)),
      m_today([] { return QDate::currentDate(); })
{
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
    // Focus given to the widget goes to the line edit, and StrongFocus lets the widget itself be
    // tabbed to.
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    m_edit->setPlaceholderText(editFormat().toLower());
    // The filter sees Alt+Down and Return before the line edit handles them.
    m_edit->installEventFilter(this);

    connect(&m_link, &FieldLink::refresh, this, &TDBDateEdit::showField);
    connect(&m_link, &FieldLink::updateRecord, this, &TDBDateEdit::writeBeforeLeaving);
    connect(m_edit, &QLineEdit::textEdited, this, &TDBDateEdit::onTextEdited);
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        // Only pending text is parsed; editingFinished is emitted even when the commit is refused.
        if (m_dirty)
            commitText();
        emit editingFinished();
    });
    connect(m_button, &QToolButton::clicked, this, &TDBDateEdit::showCalendar);
    connect(m_popup, &DateCalendarPopup::datePicked, this, &TDBDateEdit::setDate);
    connect(m_popup, &DateCalendarPopup::clearPicked, this, &TDBDateEdit::clearValue);
    connect(m_popup, &DateCalendarPopup::todayPicked, this, qOverload<>(&TDBDateEdit::setToday));
}

TDBDateEdit::~TDBDateEdit() = default;

QString TDBDateEdit::editFormat() const
{
    return m_kind == Kind::Date ? DateText::dateFormat() : DateText::dateTimeFormat();
}

QString TDBDateEdit::text() const
{
    return m_edit->text();
}

void TDBDateEdit::setText(const QString& text)
{
    m_edit->setText(text);
    // Set text counts as pending, so the next commit parses and writes it just as it would typed
    // text.
    m_dirty = true;
}

QDate TDBDateEdit::date() const
{
    return DateText::parse(m_edit->text()).date;
}

void TDBDateEdit::showField()
{
    if (!bound())
        return; // the text is the editor's own
    // Keeps the line edit's signals quiet while the field's value is shown.
    const QSignalBlocker blocker(m_edit);
    Field* f = m_link.field();
    QString text;
    // A missing or NULL field shows an empty text rather than any default date.
    if (f && !f->isNull())
        text = m_kind == Kind::Date ? f->asDate().toString(editFormat())
                                    : f->asDateTime().toString(editFormat());
    m_edit->setText(text);
    m_dirty = false;
}

void TDBDateEdit::onTextEdited()
{
    if (!bound())
        return;
    // Each keystroke asks the link to begin editing; the text counts as pending only once the link
    // agrees.
    if (!m_link.beginEdit())
        return; // refused: showField has put the value back
    m_dirty = true;
}

void TDBDateEdit::writeBeforeLeaving()
{
    if (!m_dirty)
        return;
    // Saved first, because a failed commit shows the field again and would wipe what was typed.
    const QString typed = m_edit->text();
    if (commitText())
        return;
    // A button took the record away while the text is no date: the user is
    // told, the text stays to be put right, and the operation does not go on.
    Field* f = m_link.field();
    if (!f)
        return;
    m_prompter.warning(QStringLiteral("「%1」の日付が正しくありません。").arg(f->displayLabel()));
    {
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(typed);
    }
    m_dirty = true;
    f->dataSet().refuseUpdate();
}

bool TDBDateEdit::writeValue(const QVariant& value)
{
    // When unbound, the value only becomes the text, formatted for the kind; a null value empties
    // it, and the call always succeeds.
    if (!bound()) {
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(value.isNull()         ? QString()
                        : m_kind == Kind::Date ? value.toDate().toString(editFormat())
                                               : value.toDateTime().toString(editFormat()));
        return true;
    }
    const bool ok = m_link.write(value);
    // The field is shown again whether or not the write was taken, so a refused write puts the
    // field's value back.
    showField();
    return ok;
}

bool TDBDateEdit::commitText()
{
    const DateText typed = DateText::parse(m_edit->text());
    // Cleared first, so nothing stays pending whatever the outcome, unless writeBeforeLeaving sets
    // it again.
    m_dirty = false;
    if (typed.empty)
        return writeValue(QVariant());
    // A date editor takes no time of day.
    if (!typed.isDate() || (m_kind == Kind::Date && typed.time.isValid())) {
        // For rejected text, a bound editor shows the field's value instead; an unbound one
        // returns early from showField and keeps the text. One example is a date editor given a
        // time of day.
        showField();
        return false;
    }
    if (m_kind == Kind::Date)
        return writeValue(typed.date);
    // When no time is typed, midnight is used, so a bare date becomes that day at 00:00:00.
    return writeValue(QDateTime(typed.date, typed.time.isValid() ? typed.time : QTime(0, 0)));
}

void TDBDateEdit::clearValue()
{
    writeValue(QVariant());
}

void TDBDateEdit::setToday()
{
    setDate(m_today());
}

void TDBDateEdit::setDate(const QDate& date)
{
    if (m_kind == Kind::Date) {
        writeValue(date);
        return;
    }
    // The time of day already held is kept.
    Field* f = m_link.field();
    // When bound, the field's time of day is kept, or midnight if the field is empty.
    QTime time = f && !f->isNull() ? f->asDateTime().time() : QTime(0, 0);
    if (!bound())
        time = DateText::parse(m_edit->text()).time;
    if (!time.isValid())
        time = QTime(0, 0);
    writeValue(QDateTime(date, time));
}

void TDBDateEdit::showCalendar()
{
    Field* f = m_link.field();
    // The calendar opens on the held date, or on today when there is none.
    QDate current = f && !f->isNull() ? f->asDate() : m_today();
    if (!bound())
        current = date().isValid() ? date() : m_today();
    // Placed just under the widget's bottom-left corner, in screen coordinates.
    m_popup->popup(mapToGlobal(QPoint(0, height())), current);
}

bool TDBDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Down && key->modifiers().testFlag(Qt::AltModifier)) {
            // The key is consumed, so the line edit never sees Alt+Down.
            showCalendar();
            return true;
        }
        if (isReturn && m_returnNext) {
            // Committed before the focus moves, so the field is written first and the later
            // focus-out finds nothing pending.
            if (m_dirty)
                commitText();
            focusNextPrevChild(true);
            return true;
        }
    }
    // Other keys and objects take the normal path.
    return QWidget::eventFilter(watched, event);
}
