/*
 * Tests that parsed report expressions replace bracketed names with data-set fields, page and line
 * counters, date and time, and echo unresolved names back with a question mark. A parameterized
 * suite evaluates each source string against a one-row in-memory data set and a fixed context.
 * Separate tests check what a parsed expression says it depends on and how fields evaluate when no
 * data is attached.
 */
#include "report/MemoryReportData.h"
#include "report/ReportExpression.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
struct ExpressionCase
{
    const char* name;
    const char* source;
    QString expected;
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const ExpressionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExpressionTest : public testing::TestWithParam<ExpressionCase>
{
};

const QDateTime Now(QDate(2024, 3, 9), QTime(13, 45, 9));

TEST_P(ExpressionTest, Evaluates)
{
    MemoryReportData data(QStringLiteral("frxDBDataset1"),
                          {QStringLiteral("TITLE"), QStringLiteral("GAZOU")},
                          {QStringLiteral("GAZOU")});
    // GAZOU also appears in the third list, and the PictureFieldPrintsNothing case expects it to
    // evaluate to an empty string.
    data.appendRow({{"TITLE", QStringLiteral("夕焼け")}, {"GAZOU", QByteArray("\xff\xd8")}});
    // Positions the data set on the appended row so field lookups have a current row.
    data.first();
    // PAGE#, TOTALPAGES# and LINE# evaluate to 3, 7 and 5, as the PageOfTotal ("3 / 7") and Line
    // ("No.5") cases show.
    ExpressionContext ctx{&data, Now, 3, 7, 5};
    const auto e = ReportExpression::parse(QString::fromUtf8(GetParam().source));
    EXPECT_EQ(e.evaluate(ctx), GetParam().expected);
}

// An unclosed bracket stays verbatim, and a ] inside quotes does not end the bracket. The Date
// case builds its expected text from the default locale so the result matches the machine's
// settings.
INSTANTIATE_TEST_SUITE_P(
    Expressions, ExpressionTest,
    testing::Values(
        ExpressionCase{"Field", "[frxDBDataset1.\"TITLE\"]", QStringLiteral("夕焼け")},
        ExpressionCase{"FieldWithText", "題:[frxDBDataset1.\"TITLE\"]!",
                       QStringLiteral("題:夕焼け!")},
        ExpressionCase{"FieldUnquoted", "[frxDBDataset1.TITLE]", QStringLiteral("夕焼け")},
        ExpressionCase{"PageOfTotal", "[PAGE#] / [TOTALPAGES#]", QStringLiteral("3 / 7")},
        ExpressionCase{"Line", "No.[LINE#]", QStringLiteral("No.5")},
        ExpressionCase{"Date", "印刷：[DATE]",
                       QStringLiteral("印刷：") +
                           QLocale().toString(Now.date(), QLocale::ShortFormat)},
        ExpressionCase{"Time", "[TIME]", QStringLiteral("13:45:09")},
        ExpressionCase{"UnknownName", "a[NOPE]b", QStringLiteral("a[?NOPE]b")},
        ExpressionCase{"EmptyBrackets", "[]", QStringLiteral("[?]")},
        ExpressionCase{"OtherDataSet", "[other.\"TITLE\"]", QStringLiteral("[?other.\"TITLE\"]")},
        ExpressionCase{"UnknownField", "[frxDBDataset1.\"NOPE\"]",
                       QStringLiteral("[?frxDBDataset1.\"NOPE\"]")},
        ExpressionCase{"PictureFieldPrintsNothing", "[frxDBDataset1.\"GAZOU\"]", QString()},
        ExpressionCase{"Unclosed", "abc [PAGE#", QStringLiteral("abc [PAGE#")},
        ExpressionCase{"BracketInQuotes", "[frxDBDataset1.\"A]B\"]",
                       QStringLiteral("[?frxDBDataset1.\"A]B\"]")},
        ExpressionCase{"PlainText", "撮影日:", QStringLiteral("撮影日:")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExpressionParse, KnowsWhatItUses)
{
    EXPECT_TRUE(ReportExpression::parse("[PAGE#] / [TOTALPAGES#]").usesTotalPages());
    EXPECT_FALSE(ReportExpression::parse("[PAGE#]").usesTotalPages());
    EXPECT_TRUE(ReportExpression::parse("撮影日:").isConstant());
    EXPECT_FALSE(ReportExpression::parse("[DATE]").isConstant());
}

TEST(ExpressionParse, WithoutDataMarksFields)
{
    // A default context has no data set, so a field reference comes back marked unresolved.
    ExpressionContext ctx;
    EXPECT_EQ(ReportExpression::parse("[frxDBDataset1.\"TITLE\"]").evaluate(ctx),
              QStringLiteral("[?frxDBDataset1.\"TITLE\"]"));
}
} // namespace
