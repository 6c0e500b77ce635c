/*
 * Tests SearchFold::fold and SearchFold::containsPattern. fold must make hiragana, katakana,
 * half-width and full-width forms, Latin letter case and separately written voiced marks compare
 * equal, while keeping voiced apart from plain kana, small kana apart from full-size kana, and
 * long-vowel marks significant. A table of stored/typed pairs runs through one parameterised test,
 * which folds both sides and checks containment in both directions. Separate tests pin exact
 * outputs: small kana, wildcard escaping, empty input, and a text that grows when folded.
 */
#include "search/SearchFold.h"

#include <gtest/gtest.h>

namespace {

// One table row. name labels the generated test, stored and typed are UTF-16 literals, and found
// is the expected result in both directions.
struct Pair
{
    const char* name;
    const char16_t* stored;
    const char16_t* typed;
    bool found;
};

// Makes gtest show a failing row by its name.
void PrintTo(const Pair& pair, std::ostream* os)
{
    *os << pair.name;
}

class SearchFoldPairs : public testing::TestWithParam<Pair>
{
};

// Mirrors a search: both sides are folded, then a plain substring test runs. An empty typed text
// folds to empty and so is found in any stored text.
bool finds(const QString& stored, const QString& typed)
{
    return SearchFold::fold(stored).contains(SearchFold::fold(typed));
}

// For a found pair, containment both ways means the two folded texts are equal, e.g. えのしま and ｴﾉｼﾏ
// must fold to the same text.
TEST_P(SearchFoldPairs, FindsInBothDirectionsOrNeither)
{
    const Pair& p = GetParam();
    const QString stored = QString::fromUtf16(p.stored);
    const QString typed = QString::fromUtf16(p.typed);
    EXPECT_EQ(finds(stored, typed), p.found)
        << stored.toStdString() << " / " << typed.toStdString();
    EXPECT_EQ(finds(typed, stored), p.found)
        << typed.toStdString() << " / " << stored.toStdString();
}

// The rows with found false guard the distinctions folding keeps: voiced against plain kana, the
// long vowel mark, small against full-size kana, and the order of characters.
const Pair kPairs[] = {
    {"HiraganaKatakana", u"えのしま", u"エノシマ", true},
    {"HiraganaHalfWidth", u"えのしま", u"ｴﾉｼﾏ", true},
    {"KatakanaHalfWidth", u"エノシマ", u"ｴﾉｼﾏ", true},
    {"KanaInsideKanjiText", u"江の島", u"江ノ島", true},
    {"FullWidthLatin", u"ＡＢＣ", u"abc", true},
    {"FullWidthLatinCase", u"ＡＢＣ", u"Abc", true},
    {"LatinCase", u"abc", u"ABC", true},
    {"CombiningVoicedMark", u"ジ", u"シ\u3099", true},
    {"HalfWidthVoicedMark", u"ジ", u"ｼﾞ", true},
    {"CombiningAndHalfWidth", u"シ\u3099", u"ｼﾞ", true},
    {"HalfWidthSemiVoiced", u"ポ", u"ﾎﾟ", true},
    {"HiraganaVoicedCombining", u"じ", u"し\u3099", true},
    {"HiraganaIterationMark", u"いすゞ", u"イスヾ", true},
    {"MiddleDotDropped", u"ウォルト・ディズニー", u"ウォルトディズニー", true},
    {"HalfWidthMiddleDot", u"ｳｫﾙﾄ･ﾃﾞｨｽﾞﾆｰ", u"ウォルトディズニー", true},
    {"HalfWidthLongVowel", u"ｽｰﾊﾟｰ", u"スーパー", true},
    {"FullWidthDigits", u"２０２４年", u"2024年", true},
    {"VoicedIsNotPlain", u"カ", u"ガ", false},
    {"SemiVoicedIsNotVoiced", u"は", u"ば", false},
    {"SemiVoicedIsNotPlain", u"は", u"ぱ", false},
    {"LongVowelKept", u"ビル", u"ビール", false},
    {"SmallKeIsNotGa", u"由比ヶ浜", u"由比ガ浜", false},
    {"SmallKeIsNotKe", u"由比ヶ浜", u"由比ケ浜", false},
    {"KanjiOrderMatters", u"東京", u"京都", false},
    {"SmallKanaStayApart", u"ツ", u"ッ", false},
};

// Each instance is named after its row's name, so names must be unique and valid test identifiers.
INSTANTIATE_TEST_SUITE_P(Table, SearchFoldPairs, testing::ValuesIn(kPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchFold, SmallKaAndKeStaySmallKatakana)
{
    // ゖ and ｹ fold to katakana while ヶ stays small, which is what keeps 由比ヶ浜 apart from 由比ケ浜 in
    // the table.
    EXPECT_EQ(SearchFold::fold(QStringLiteral("ゖヶｹ")), QStringLiteral("ヶヶケ"));
}

TEST(SearchFold, ContainsPatternKeepsWildcardsLiteral)
{
    // The text is wrapped in %, and %, _ and the backslash each get a backslash before them; the
    // apostrophe is left as it is.
    EXPECT_EQ(SearchFold::containsPattern(QStringLiteral("o'brien 100%_a\\b")),
              QStringLiteral("%o'brien 100\\%\\_a\\\\b%"));
    // An empty text gives %%, a pattern that matches any text.
    EXPECT_EQ(SearchFold::containsPattern({}), QStringLiteral("%%"));
}

TEST(SearchFold, EmptyAndLongTexts)
{
    EXPECT_EQ(SearchFold::fold({}), QString());
    // A text that grows when folded: ㌕ is five katakana.
    EXPECT_EQ(SearchFold::fold(QString(40, QChar(u'㌕'))),
              QStringLiteral("キログラム").repeated(40));
}

} // namespace
