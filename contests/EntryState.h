#pragma once

#include <QDate>
#include <QString>

// Where a contest entry stands on a given day.
enum class EntryState
{
    Entered, // 応募済: the entry date is set
    DueSoon, // 締切間近: not entered, the closing date within the notice period
    Open,    // 締切前: not entered, the closing date further off (or none)
    Missed   // 締切切れ: not entered, the closing date passed
};

namespace EntryStates {

// The state of an entry closing on `closing` (null: no closing date) and
// entered on `entered` (null: not yet), on `today`, with a notice period of
// `noticeDays` days (the closing day itself counts as due).
EntryState of(const QDate& closing, const QDate& entered, const QDate& today, int noticeDays);
QString text(EntryState state);
// Not entered and the closing date still to come (today included).
inline bool isBeforeClosing(EntryState state)
{
    return state == EntryState::DueSoon || state == EntryState::Open;
}

} // namespace EntryStates
