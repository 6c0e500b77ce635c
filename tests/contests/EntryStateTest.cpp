// The state of an entry on a day, and the board's filters over states and users.
#include "contests/EntryState.h"
#include "contests/ContestEntries.h"

#include <gtest/gtest.h>

namespace {

// A fixed day, so that the results do not depend on the clock.
const QDate kToday(2026, 12, 14);

struct StateCase
{
    const char* name;
    // INT_MIN maps to a null QDate through `closingOf`.
    int closingIn;  // days from today; INT_MIN: no closing date
    int enteredAgo; // days before today; -1: not entered
    int noticeDays;
    EntryState expected;
};

// gtest prints a failing parameter using its name only.
void PrintTo(const StateCase& row, std::ostream* out)
{
    *out << row.name;
}

QDate closingOf(const StateCase& c)
{
    // A null QDate here means no closing date is given.
    return c.closingIn == INT_MIN ? QDate() : kToday.addDays(c.closingIn);
}

QDate enteredOf(const StateCase& c)
{
    // A negative value gives a null entered date.
    return c.enteredAgo < 0 ? QDate() : kToday.addDays(-c.enteredAgo);
}

class EntryStates_ : public testing::TestWithParam<StateCase>
{
};

TEST_P(EntryStates_, FollowTheDatesAroundTodayAndTheNoticePeriod)
{
    const StateCase& c = GetParam();
    EXPECT_EQ(EntryStates::of(closingOf(c), enteredOf(c), kToday, c.noticeDays), c.expected);
}

// The worked boundaries come in pairs. With a period of 7, closing at +7 is DueSoon and +8 is
// Open. With a period of 0, closing today is still DueSoon. An entered date gives Entered even
// after closing (−5). A closing date of −1 with no entry is Missed.
INSTANTIATE_TEST_SUITE_P(
    Dates, EntryStates_,
    testing::Values(StateCase{"EnteredBeforeClosing", 10, 2, 7, EntryState::Entered},
                    StateCase{"EnteredAndClosed", -5, 8, 7, EntryState::Entered},
                    StateCase{"ClosesToday", 0, -1, 7, EntryState::DueSoon},
                    StateCase{"ClosesOnTheNoticeDay", 7, -1, 7, EntryState::DueSoon},
                    StateCase{"ClosesTheDayAfterTheNotice", 8, -1, 7, EntryState::Open},
                    StateCase{"ClosedYesterday", -1, -1, 7, EntryState::Missed},
                    StateCase{"NoNoticePeriodClosesToday", 0, -1, 0, EntryState::DueSoon},
                    StateCase{"NoNoticePeriodClosesTomorrow", 1, -1, 0, EntryState::Open},
                    StateCase{"NoClosingDate", INT_MIN, -1, 7, EntryState::Open}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// The label text for each of the four states.
TEST(EntryStates, TextsAreTheBoardsWords)
{
    EXPECT_EQ(EntryStates::text(EntryState::Entered), QStringLiteral("応募済"));
    EXPECT_EQ(EntryStates::text(EntryState::DueSoon), QStringLiteral("締切間近"));
    EXPECT_EQ(EntryStates::text(EntryState::Open), QStringLiteral("締切前"));
    EXPECT_EQ(EntryStates::text(EntryState::Missed), QStringLiteral("締切切れ"));
}

// 自分の応募 compares the registrant as the server does (upper case logins);
// 締切前だけ keeps the entries not entered whose closing date is still to come.
TEST(ContestEntriesFilter, KeepsTheUsersEntriesAndThoseBeforeClosing)
{
    // This builds a ContestEntry with its closing date relative to kToday. An entered entry gets
    // yesterday as its entered date.
    auto entry = [](int id, const char* registrant, int closingIn, bool entered) {
        ContestEntry e;
        e.id = id;
        e.registrant = QString::fromLatin1(registrant);
        e.closing = kToday.addDays(closingIn);
        if (entered)
            e.entered = kToday.addDays(-1);
        return e;
    };
    const std::vector<ContestEntry> entries{
        entry(1, "SATO", 3, false), entry(2, "SYSDBA", 3, false), entry(3, "sato", -2, false),
        entry(4, "SATO", 20, false), entry(5, "SATO", 5, true)};
    auto ids = [&](const ContestEntries::Filter& f) {
        std::vector<int> out;
        for (const ContestEntry* e : ContestEntries::filtered(entries, f, kToday, 7))
            out.push_back(e->id);
        return out;
    };
    // An empty filter keeps all five entries, in their original order.
    EXPECT_EQ(ids({}), (std::vector<int>{1, 2, 3, 4, 5}));
    // Entry 3 is registered as "sato" in lower case and is still kept. Only entry 2 is dropped.
    EXPECT_EQ(ids({QStringLiteral("SATO"), false}), (std::vector<int>{1, 3, 4, 5}));
    // This keeps 1, 2 and 4. Entry 3 closed two days ago and entry 5 is already entered. Entry 4
    // closes in 20 days and still counts as before closing.
    EXPECT_EQ(ids({{}, true}), (std::vector<int>{1, 2, 4}));
    // Both conditions must hold, so only 1 and 4 are left.
    EXPECT_EQ(ids({QStringLiteral("SATO"), true}), (std::vector<int>{1, 4}));
}

} // namespace
