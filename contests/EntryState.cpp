/*
 * Maps an entry's dates to its state, and each state to its label.
 */
#include "contests/EntryState.h"

namespace EntryStates {

EntryState of(const QDate& closing, const QDate& entered, const QDate& today, int noticeDays)
{
    // Checked in order, so an entry date wins even after closing. With noticeDays 7, 7 days left
    // is DueSoon, 8 is Open and −1 is Missed.
    if (entered.isValid())
        return EntryState::Entered;
    if (!closing.isValid())
        return EntryState::Open;
    const qint64 left = today.daysTo(closing);
    if (left < 0)
        return EntryState::Missed;
    return left <= noticeDays ? EntryState::DueSoon : EntryState::Open;
}

QString text(EntryState state)
{
    switch (state) {
    case EntryState::Entered:
        return QStringLiteral("応募済");
    case EntryState::DueSoon:
        return QStringLiteral("締切間近");
    case EntryState::Open:
        return QStringLiteral("締切前");
    case EntryState::Missed:
        return QStringLiteral("締切切れ");
    }
    return {};
}

} // namespace EntryStates
