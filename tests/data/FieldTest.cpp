/*
 * Tests how dates and numbers move between text and stored values. DisplayFormat renders patterns
 * with a given locale's day and month names. DateText reads typed date text and decides what a
 * date column accepts. The FieldTest cases check that the photo dataset's fields and a statement's
 * parameters use both of these. The parameterised suites run one check over a table of cases, and
 * PrintTo and the name lambdas label each case in gtest's output.
 */
#include "data/DatabaseError.h"
#include "data/DateText.h"
#include "data/DisplayFormat.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "tests/data/PhotoSet.h"
#include "tests/support/TempCatalogue.h"

#include <gtest/gtest.h>

namespace {

// One row of the format table: format is the pattern, value the instant rendered, and expected the
// text the Japanese locale must give.
struct FormatCase
{
    const char* name;
    const char* format;
    QDateTime value;
    const char* expected;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class DisplayFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(DisplayFormatTest, RendersWithTheLocalesDayNames)
{
    const FormatCase c = GetParam();
    // Every case uses the Japanese locale, so ddd gives one-character day names: 2024-03-09 is a
    // Saturday and renders as 土.
    EXPECT_EQ(DisplayFormat::formatDateTime(QString::fromUtf8(c.format), c.value,
                                            QLocale(QLocale::Japanese, QLocale::Japan)),
              QString::fromUtf8(c.expected));
}

// In these patterns, m means minute or month by its context. In "h:m 'mm' dd/mm/yy" for 09:07 on
// 2024-02-05, the m after h gives 7, the quoted mm stays literal, and dd/mm/yy gives 05/02/24.
INSTANTIATE_TEST_SUITE_P(
    Formats, DisplayFormatTest,
    ::testing::Values(FormatCase{"ShootingDate", "yyyy年m月d日(ddd) hh:mm:ss",
                                 QDateTime(QDate(2024, 3, 9), QTime(7, 5, 3)),
                                 "2024年3月9日(土) 07:05:03"},
                      FormatCase{"TwoDigitMonthAndDay", "yyyy年m月d日(ddd) hh:mm:ss",
                                 QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
                                 "2023年12月31日(日) 23:59:59"},
                      FormatCase{"ContestDateEndsWithABlank", "yyyy/m/d(ddd) ",
                                 QDateTime(QDate(2025, 1, 6), QTime(0, 0)), "2025/1/6(月) "},
                      FormatCase{"MinuteAfterHourAndQuotedText", "h:m 'mm' dd/mm/yy",
                                 QDateTime(QDate(2024, 2, 5), QTime(9, 7)), "9:7 mm 05/02/24"},
                      FormatCase{"LongNames", "dddd mmmm",
                                 QDateTime(QDate(2024, 3, 10), QTime(0, 0)), "日曜日 3月"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayFormatTest, EnglishLocaleGivesEnglishShortDayNames)
{
    // The same pattern in US English gives Sat, so the day names come from the locale argument,
    // not from the pattern.
    EXPECT_EQ(DisplayFormat::formatDateTime("yyyy/m/d(ddd) ",
                                            QDateTime(QDate(2024, 3, 9), QTime(0, 0)),
                                            QLocale(QLocale::English, QLocale::UnitedStates)),
              "2024/3/9(Sat) ");
}

// What a user types into a date editor or cell, and what a date column
// takes as text: the typed forms, and ISO 8601 besides.
struct DateTextCase
{
    const char* name;
    const char* text;
    QDate date;        // what parse() reads; invalid: no date
    QTime time;        // invalid: none typed
    QDateTime asValue; // what a date column takes; invalid: refused
};

void PrintTo(const DateTextCase& c, std::ostream* os)
{
    *os << c.name;
}

class DateTextTest : public ::testing::TestWithParam<DateTextCase>
{
};

TEST_P(DateTextTest, ReadsTheTypedFormsAndIsoAsAValue)
{
    const DateTextCase c = GetParam();
    // parse() reports what was typed, split into date and time, while toDateTime() decides what a
    // column takes; the ISO cases show the two differ.
    const DateText typed = DateText::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(typed.date, c.date);
    EXPECT_EQ(typed.time, c.time);
    EXPECT_EQ(DateText::toDateTime(QString::fromUtf8(c.text)), c.asValue);
}

// One date at three times of day; kDay is the midnight value that a date-only text becomes.
const QDate kDate(2024, 8, 17);
const QDateTime kShot(kDate, QTime(18, 20, 40));
const QDateTime kMorning(kDate, QTime(9, 5));
const QDateTime kDay(kDate, QTime(0, 0));

// A date without a time has an invalid time but a midnight value, and surrounding blanks are
// trimmed. Month 13 and day-first order are refused by both readings. ISO text is a value but not
// a typed date.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTextTest,
    ::testing::Values(DateTextCase{"DateOnly", "2024/8/17", kDate, {}, kDay},
                      DateTextCase{"DateAndTimeWithBlanksAround", " 2024/08/17 18:20:40 ", kDate,
                                   QTime(18, 20, 40), kShot},
                      DateTextCase{"HourAndMinute", "2024/8/17 9:05", kDate, QTime(9, 5), kMorning},
                      DateTextCase{"Blanks", "   ", {}, {}, {}},
                      DateTextCase{"NoSuchMonth", "2024/13/1", {}, {}, {}},
                      DateTextCase{"DayFirst", "17/8/2024", {}, {}, {}},
                      DateTextCase{"IsoIsAValueButNotTyped", "2024-08-17T18:20:40", {}, {}, kShot},
                      DateTextCase{"IsoDate", "2024-08-17", {}, {}, kDay}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTextTest, BlanksAreEmptyAndOtherTextIsNoDate)
{
    // Blanks and unreadable text differ: blanks set empty and are not "no date", while a word
    // holding no date is.
    EXPECT_TRUE(DateText::parse(QStringLiteral("  ")).empty);
    EXPECT_FALSE(DateText::parse(QStringLiteral("  ")).isNoDate());
    EXPECT_TRUE(DateText::parse(QStringLiteral("昨日")).isNoDate());
}

class FieldTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so the catalogue exists before db opens it, and db
    // before PhotoSet binds to it.
    TempCatalogue catalogue;
    std::unique_ptr<Database> db = catalogue.open();
    PhotoSet photos{*db};
};

TEST_F(FieldTest, TypesFlagsAndDisplayTextFromTheDataset)
{
    photos.dataSet.open();
    using T = FieldInfo::Type;
    // Types, size and the required flag come from the table's columns. Only SATUEIBI gets a label
    // from PhotoSet, so TITLE's label falls back to its field name.
    EXPECT_EQ(photos.f("SATUEIBI").dataType(), T::Timestamp);
    EXPECT_EQ(photos.f("HOZONBI").dataType(), T::Date);
    EXPECT_EQ(photos.f("OKINIIRI").dataType(), T::Integer);
    EXPECT_EQ(photos.f("GAZOU").dataType(), T::Blob);
    EXPECT_EQ(photos.f("BIKOU").dataType(), T::TextBlob);
    EXPECT_EQ(photos.f("DIRNAME").size(), 256);
    EXPECT_TRUE(photos.f("TOUROKUID").required());
    EXPECT_FALSE(photos.f("TITLE").required());
    EXPECT_EQ(photos.f("SATUEIBI").displayLabel(), "撮影日");
    EXPECT_EQ(photos.f("TITLE").displayLabel(), "TITLE");
    // Declared fields come first, in declaration order.
    EXPECT_EQ(photos.dataSet.fields().at(0)->fieldName(), "SATUEIBI");
    EXPECT_EQ(photos.dataSet.fields().at(1)->fieldName(), "SIMEKIRIBI");

    photos.dataSet.append();
    // A freshly appended record shows an unset date field as empty text.
    EXPECT_EQ(photos.f("SIMEKIRIBI").displayText(), "");
    photos.f("SATUEIBI").setValue(QDateTime(QDate(2024, 8, 17), QTime(18, 20, 40)));
    photos.f("SIMEKIRIBI").setAsString("2024/10/17");
    photos.f("OKINIIRI").setAsString("1");
    // An empty string makes the integer field null, and asInteger then reads 0.
    photos.f("JUUYOU").setAsString("");
    const QLocale ja(QLocale::Japanese, QLocale::Japan);
    EXPECT_EQ(photos.f("SATUEIBI").displayText(ja), "2024年8月17日(土) 18:20:40");
    // SIMEKIRIBI uses the date-only pattern: 2024-10-17 is a Thursday, and the pattern's trailing
    // blank stays in the text.
    EXPECT_EQ(photos.f("SIMEKIRIBI").displayText(ja), "2024/10/17(木) ");
    EXPECT_EQ(photos.f("OKINIIRI").value(), QVariant(1));
    EXPECT_TRUE(photos.f("JUUYOU").isNull());
    EXPECT_EQ(photos.f("JUUYOU").asInteger(), 0);
    // Text that is no number is refused with a DatabaseError rather than stored.
    EXPECT_THROW(photos.f("OKINIIRI").setValue("abc"), DatabaseError);
    // A date typed without seconds is a value too.
    photos.f("SATUEIBI").setAsString("2024/8/17 9:05");
    EXPECT_EQ(photos.f("SATUEIBI").asDateTime(), QDateTime(QDate(2024, 8, 17), QTime(9, 5)));
    // Drops the appended record so nothing is posted.
    photos.dataSet.cancel();
}

// A statement's parameters take dates as a field does, and refuse what does
// not fit in the same words, naming the parameter.
TEST_F(FieldTest, StatementParametersTakeDatesAndTextAsFieldsDo)
{
    // The parameters are set but never executed, so only their conversion and length checks are
    // exercised.
    Transaction transaction(*db);
    SqlStatement count(*db, transaction);
    count.setSql(QStringLiteral("select count(*) from PHOTODIARY where SATUEIBI < :BEFORE "
                                "and TITLE = :TITLE"));
    // Both the typed form and the ISO date are taken for a timestamp parameter.
    count.setParam(QStringLiteral("BEFORE"), QStringLiteral("2024/8/17 9:05"));
    count.setParam(QStringLiteral("BEFORE"), QStringLiteral("2024-08-17"));
    try {
        count.setParam(QStringLiteral("BEFORE"), QStringLiteral("昨日"));
        ADD_FAILURE() << "a text that is no date was taken";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("「BEFORE」には値 '昨日' を入れられません。"));
    }
    try {
        // 300 characters exceed the 80 that TITLE holds, so setParam refuses them before any
        // execute.
        count.setParam(QStringLiteral("TITLE"), QString(300, u'長'));
        ADD_FAILURE() << "a text longer than the column was taken";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("「TITLE」は80文字までです。"));
    }
}

} // namespace
