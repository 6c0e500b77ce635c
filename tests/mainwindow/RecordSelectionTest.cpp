/*
 * Table-driven tests for RecordSelection::build, which turns a SelectionInput into either a Query
 * (a where text with named parameters) or a Refusal carrying a message. Each Case fills the input
 * through its tick function and then states what build must give. That is either the expected
 * where text and parameter map, or a refusal text, and a non-empty refusal is what selects the
 * refusal branch. The table pins the (1 = 1) prefix, the fixed order of conditions, how a to-date
 * becomes a bound at the midnight after it, and which message wins when several could apply.
 */
#include "mainwindow/RecordSelection.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using Query = RecordSelection::Query;
using Refusal = RecordSelection::Refusal;

// One row of the table; refusal defaults to empty so query rows can leave it out, and when it is
// set, where and params are ignored.
struct Case
{
    const char* name;
    std::function<void(SelectionInput&)> tick;
    QString where;        // expected condition text, when a query results
    QVariantMap params;   // and its parameters
    QString refusal = {}; // else the message
};

// A text condition with its tick on; the pair is aggregate-initialised in the order tick flag,
// then text.
SelectionInput::Text ticked(const QString& text)
{
    return {true, text};
}

class Conditions : public testing::TestWithParam<Case>
{
};

TEST_P(Conditions, BuildTheWherePartWithParametersOrRefuse)
{
    const Case& c = GetParam();
    SelectionInput in;
    c.tick(in);
    const auto built = RecordSelection::build(in);
    // A non-empty refusal means no query is expected; the ASSERT stops before std::get, which
    // would throw bad_variant_access on the other alternative.
    if (!c.refusal.isEmpty()) {
        ASSERT_TRUE(std::holds_alternative<Refusal>(built));
        EXPECT_EQ(std::get<Refusal>(built).text, c.refusal);
        return;
    }
    // The streamed message is only evaluated when the assertion fails, so std::get<Refusal> then
    // reads the alternative actually held and shows which rule refused.
    ASSERT_TRUE(std::holds_alternative<Query>(built))
        << std::get<Refusal>(built).text.toStdString();
    EXPECT_EQ(std::get<Query>(built).where, c.where);
    EXPECT_EQ(std::get<Query>(built).params, c.params);
}

// The dates used by the date cases; a to-date of 5 December reaches the query as 6 December 00:00,
// so a shot at 23:59:59 on the 5th still passes.
const QDate kDec5(2024, 12, 5);
const QDate kDec1(2024, 12, 1);

// The last argument names each instantiated test after its case's name, so names must be unique
// and valid as test names.
INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    testing::Values(
        Case{"NothingTicked", [](SelectionInput&) {}, {}, {}, RecordSelection::nothingTicked()},
        Case{"FavouriteOnly",
             [](SelectionInput& in) { in.favourite = true; },
             "(1 = 1) and (OKINIIRI = 1) ",
             {}},
        Case{"TheThreeMarksInOrder",
             [](SelectionInput& in) { in.contestEntry = in.important = in.favourite = true; },
             "(1 = 1) and (OKINIIRI = 1)  and (JUUYOU = 1)  and (OUBOSAKUHINKA = 1) ",
             {}},
        Case{"ToDateAloneReachesMidnightAfterIt",
             [](SelectionInput& in) {
                 // Fields in order: tick, from text, to text, from date, to date; only the to side
                 // is filled, so only the upper bound appears.
                 in.shot = {true, {}, "2024/12/05", {}, kDec5};
             },
             "(1 = 1) and (SATUEIBI <= :SATUEIBI_TO)",
             {{"SATUEIBI_TO", QDateTime(QDate(2024, 12, 6), QTime(0, 0))}}},
        Case{"BothDates",
             [](SelectionInput& in) {
                 // The from date becomes its own midnight, the to date the midnight after it, and
                 // the FROM condition comes before TO.
                 in.shot = {true, "2024/12/01", "2024/12/05", kDec1, kDec5};
             },
             "(1 = 1) and (SATUEIBI >= :SATUEIBI_FROM) and (SATUEIBI <= :SATUEIBI_TO)",
             {{"SATUEIBI_FROM", QDateTime(kDec1, QTime(0, 0))},
              {"SATUEIBI_TO", QDateTime(QDate(2024, 12, 6), QTime(0, 0))}}},
        Case{"DateBoxWithBothEditorsEmptyRefusesEvenWithOthers",
             [](SelectionInput& in) {
                 in.favourite = true;
                 in.place = ticked("湖");
                 // Only the date tick is set, with both editors empty; this refuses even though
                 // the favourite and place conditions alone would build a query.
                 in.shot.ticked = true;
             },
             {},
             {},
             RecordSelection::noDates()},
        Case{"ADateThatIsNoDate",
             [](SelectionInput& in) {
                 // Month 13 and day 45 make the from text unparseable with no date beside it, so
                 // the refusal is badDate rather than noDates.
                 in.shot = {true, "2024/13/45", {}, {}, {}};
             },
             {},
             {},
             RecordSelection::badDate()},
        Case{"ApostropheStaysInTheParameter",
             [](SelectionInput& in) { in.place = ticked("O'Hare"); },
             "(1 = 1) and (SATUEITI LIKE :SATUEITI)",
             {{"SATUEITI", "%O'Hare%"}}},
        Case{"UsersPercentStaysAWildcardAndBlanksAreTrimmed",
             [](SelectionInput& in) { in.title = ticked("  春%桜 "); },
             "(1 = 1) and (TITLE LIKE :TITLE)",
             {{"TITLE", "%春%桜%"}}},
        Case{"BlanksOnlyCountAsEmpty",
             [](SelectionInput& in) { in.title = ticked("　 "); },
             {},
             {},
             "タイトルが入力されていません。"},
        Case{"TextsInTheirFixedOrder",
             [](SelectionInput& in) {
                 // Assigned in reverse of the expected order, so the expected where text shows
                 // that build orders the text conditions itself.
                 in.contestTitle = ticked("f");
                 in.contestTheme = ticked("e");
                 in.contest = ticked("d");
                 in.notes = ticked("c");
                 in.title = ticked("b");
                 in.keyword = ticked("k");
                 in.theme = ticked("t");
                 in.place = ticked("a");
             },
             "(1 = 1) and (SATUEITI LIKE :SATUEITI) and (THEME LIKE :THEME) and (KEYWORD LIKE "
             ":KEYWORD) and (TITLE LIKE :TITLE) and (SATUEIYOUSI LIKE :SATUEIYOUSI) and "
             "(OUBOSAKI LIKE :OUBOSAKI) and (OUBOTHEME LIKE :OUBOTHEME) and (OUBOTITLE LIKE "
             ":OUBOTITLE)",
             {{"SATUEITI", "%a%"},
              {"THEME", "%t%"},
              {"KEYWORD", "%k%"},
              {"TITLE", "%b%"},
              {"SATUEIYOUSI", "%c%"},
              {"OUBOSAKI", "%d%"},
              {"OUBOTHEME", "%e%"},
              {"OUBOTITLE", "%f%"}}},
        Case{"TheFirstEmptyTextInOrderIsTold",
             [](SelectionInput& in) {
                 // Both are empty; keyword comes earlier in the fixed order than contestTitle, so
                 // the keyword's message is the one given.
                 in.contestTitle = ticked("");
                 in.keyword = ticked("");
             },
             {},
             {},
             "キーワードが入力されていません。"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
