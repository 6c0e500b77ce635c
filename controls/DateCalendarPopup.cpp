/*
 * Builds the date editors' drop-down: a month calendar above a row with "今日" on the left and "クリア"
 * on the right. Each choice hides the frame and then emits one signal. A click or activation on
 * the calendar gives the date, and each button gives its own signal. popup() presets the date,
 * sizes the frame, shows it at the given screen point and puts focus in the calendar.
 */
#include "controls/DateCalendarPopup.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DateCalendarPopup::DateCalendarPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup), m_calendar(new QCalendarWidget(this)),
      m_clear(new QPushButton(QStringLiteral("クリア"), this)),
      m_today(new QPushButton(QStringLiteral("今日"), this))
{
    setFrameShape(QFrame::Box);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_today);
    buttons->addStretch();
    buttons->addWidget(m_clear);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);

    // Hiding comes before the emit, so receivers already find the popup closed.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        hide();
        emit datePicked(date);
    });
    // activated also covers Return or a double-click inside the calendar, so both paths end the
    // same way.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
        hide();
        emit datePicked(date);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        hide();
        emit clearPicked();
    });
    connect(m_today, &QPushButton::clicked, this, [this] {
        hide();
        emit todayPicked();
    });
}

void DateCalendarPopup::popup(const QPoint& globalPos, const QDate& date)
{
    {
        // The blocker stops the calendar's own signals while the date is preset. An invalid date
        // selects today instead.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
    }
    adjustSize();
    move(globalPos);
    show();
    m_calendar->setFocus();
}
