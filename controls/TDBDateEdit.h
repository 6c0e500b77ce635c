#pragma once

#include "controls/FieldLink.h"

#include <QDate>
#include <QWidget>
#include <functional>

class DataSource;
class DateCalendarPopup;
class Prompter;
class QLineEdit;
class QToolButton;

// A date or date-and-time editor bound to a field: typed entry as
// "yyyy/MM/dd" or "yyyy/MM/dd HH:mm:ss", and a calendar popup with "クリア"
// (empty the field) and "今日" (today). The typed text is written when the
// editing ends (Return, focus out); text that is not a valid date is
// refused and the field's value shown again. An empty text clears the field.
// Without a data source it is a plain date editor that may also be empty
// (date() then gives a null date).
class TDBDateEdit : public QWidget
{
    Q_OBJECT

public:
    enum class Kind
    {
        Date,
        DateTime
    };

    // The prompter tells that a typed text is no date when a button takes the record.
    explicit TDBDateEdit(Prompter& prompter, Kind kind = Kind::DateTime, QWidget* parent = nullptr);
    ~TDBDateEdit() override;

    void setDataSource(DataSource* source) { m_link.setDataSource(source); }
    void setDataField(const QString& name) { m_link.setFieldName(name); }
    QString dataField() const { return m_link.fieldName(); }
    FieldLink& link() { return m_link; }
    Kind kind() const { return m_kind; }
    QString editFormat() const;

    // Return moves the focus to the next control and is swallowed (default false).
    void setReturnNext(bool on) { m_returnNext = on; }
    bool returnNext() const { return m_returnNext; }
    // Where "today" comes from; the system clock unless a test sets it.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    QLineEdit* lineEdit() const { return m_edit; }
    bool bound() const { return m_link.dataSource() != nullptr; }
    // The date the text holds; null when it is empty or no date.
    QDate date() const;
    QString text() const;
    void setText(const QString& text);
    // Writes the typed text into the field; false when it is not a date or
    // the edit was refused (the field's value is then shown again).
    bool commitText();
    void clearValue();
    void setToday();
    void setDate(const QDate& date);
    void showCalendar();
    DateCalendarPopup* calendarPopup() const { return m_popup; }

signals:
    void editingFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showField();
    void onTextEdited();
    void writeBeforeLeaving();
    bool writeValue(const QVariant& value);

    Prompter& m_prompter;
    Kind m_kind;
    FieldLink m_link;
    QLineEdit* m_edit;
    QToolButton* m_button;
    DateCalendarPopup* m_popup;
    std::function<QDate()> m_today;
    bool m_returnNext = false;
    bool m_dirty = false;
};
