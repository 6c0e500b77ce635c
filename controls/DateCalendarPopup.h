#pragma once

#include <QDate>
#include <QFrame>

class QCalendarWidget;
class QPushButton;

// The calendar drop-down of the date editors: a month calendar with the two
// buttons "クリア" and "今日". It closes after a choice.
class DateCalendarPopup : public QFrame
{
    Q_OBJECT

public:
    explicit DateCalendarPopup(QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* todayButton() const { return m_today; }
    void popup(const QPoint& globalPos, const QDate& date);

signals:
    void datePicked(const QDate& date);
    void clearPicked();
    void todayPicked();

private:
    QCalendarWidget* m_calendar;
    QPushButton* m_clear;
    QPushButton* m_today;
};
