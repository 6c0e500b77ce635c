#pragma once

#include "contests/SameWorkGuard.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>

class ContestBoard;
class DeadlineNote;
class QWidget;
class TDTMPhotoDiary;

// What the main window does with contest entries: the same-work guard on
// every post (for its lifetime), 応募管理 (made on first use, kept open
// beside the main window), the deadline note after start-up and the labels.
class ContestCommands : public QObject
{
    Q_OBJECT

public:
    ContestCommands(TDTMPhotoDiary& dataModule, QWidget& window);
    ~ContestCommands() override;

    // "Today" for states and the note; the clock unless a test sets its own.
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // 応募管理: shown and raised, read afresh.
    void openBoard();
    ContestBoard* board() const;

    // After start-up: the note when the user has entries not yet entered
    // that close within the notice period; nothing otherwise (or on a
    // connection that failed). The note, while it is open.
    void showDeadlineNote();
    DeadlineNote* deadlineNote() const;

signals:
    // The user asked for this record on the card.
    void recordChosen(int id);

private:
    TDTMPhotoDiary& m_dm;
    QWidget& m_window;
    SameWorkGuard m_guard;
    std::function<QDate()> m_today;
    QPointer<ContestBoard> m_board;
    QPointer<DeadlineNote> m_note;
};
