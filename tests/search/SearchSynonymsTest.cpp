/*
 * Tests SearchSynonyms. parse reads lines of spellings joined by equals signs into groups, apply
 * rewrites a folded text so that a group's spellings agree, and replacementsFor picks the
 * replacements a stored text needs for one rewritten typed text. The local finds helper tries a
 * plain folded match first, then compares the typed text through apply with the stored text
 * through the kept replacements. The tests check that groups match both ways, that lines which are
 * not groups are dropped and named by lineProblem, and that pruning the replacements never changes
 * an answer.
 */
#include "search/SearchSynonyms.h"
#include "search/SearchFold.h"

#include <gtest/gtest.h>

namespace {

// The second line is split on a full-width equals sign, and the third line's full-width ＮＹ matches
// the plain ny and NY used in the cases.
const QStringList kLines{
    QStringLiteral("由比ヶ浜 = 由比ガ浜 = ゆいがはま"),
    QStringLiteral("ヵ＝カ"),
    QStringLiteral("ＮＹ=ニューヨーク"),
};

// Found as a search finds it: both texts folded; or both through the groups,
// with only the replacements replacementsFor() keeps applied to the stored text.
bool finds(const SearchSynonyms& synonyms, const QString& stored, const QString& typed)
{
    // The typed text is folded before apply, so groups are looked up by folded spelling.
    const QString canonical = synonyms.apply(SearchFold::fold(typed));
    QString text = SearchFold::fold(stored);
    if (text.contains(SearchFold::fold(typed)))
        return true;
    // Only the kept replacements touch the stored text. For example, the case 三か月 / 三ヵ月 relies on
    // the カ-to-ヵ replacement pinned by OnlyReplacementsThatCanMatterAreKept.
    for (const auto& r : synonyms.replacementsFor(canonical))
        text.replace(r.from, r.to);
    return text.contains(canonical);
}

struct Case
{
    const char16_t* stored;
    const char16_t* typed;
    bool found;
};

TEST(SearchSynonyms, GroupsMatchEachOtherInBothDirections)
{
    const SearchSynonyms synonyms = SearchSynonyms::parse(kLines);
    // ニューヨーク / ヨーク is found by plain folding, while NY / ヨーク is not, because only a whole spelling
    // brings in its group.
    const Case cases[] = {
        {u"由比ヶ浜の夕日", u"由比ガ浜", true},
        {u"由比ガ浜", u"由比ヶ浜", true},
        {u"ユイガハマ海岸", u"由比ヶ浜", true},
        {u"由比ヶ浜", u"ゆいがはま", true},
        {u"三ヵ月", u"三カ月", true},
        {u"三か月", u"三ヵ月", true},
        {u"ny の夜景", u"ニューヨーク", true},
        {u"ニューヨークの夜景", u"ｎｙ", true},
        // Not in a group: as folding alone decides.
        {u"由比ケ浜", u"由比ガ浜", false},
        {u"カ", u"ガ", false},
        {u"東京", u"京都", false},
        // A part of a spelling does not stand for the group.
        {u"ニューヨーク", u"ヨーク", true},
        {u"NY", u"ヨーク", false},
        {u"ニュージーランド", u"ny", false},
    };
    for (const Case& c : cases) {
        const QString stored = QString::fromUtf16(c.stored);
        const QString typed = QString::fromUtf16(c.typed);
        EXPECT_EQ(finds(synonyms, stored, typed), c.found)
            << stored.toStdString() << " / " << typed.toStdString();
        // Pruning the replacements changes nothing: with all of them, the same.
        const bool whole = SearchFold::fold(stored).contains(SearchFold::fold(typed)) ||
                           synonyms.apply(SearchFold::fold(stored))
                               .contains(synonyms.apply(SearchFold::fold(typed)));
        EXPECT_EQ(whole, c.found) << stored.toStdString() << " / " << typed.toStdString();
    }
}

TEST(SearchSynonyms, LinesThatAreNotGroupsAreLeftOutAndNamed)
{
    const QStringList lines{QStringLiteral("江の島"), QStringLiteral("a = A"),
                            QStringLiteral(" = 鎌倉 ="), QString()};
    // None of these four lines forms a group, so nothing is parsed.
    EXPECT_TRUE(SearchSynonyms::parse(lines).isEmpty());
    for (const QString& line : lines.mid(0, 3))
        EXPECT_FALSE(SearchSynonyms::lineProblem(line).isEmpty()) << line.toStdString();
    // An empty line is skipped without a problem, and a line with two different spellings has
    // none.
    EXPECT_TRUE(SearchSynonyms::lineProblem(QString()).isEmpty());
    EXPECT_TRUE(SearchSynonyms::lineProblem(QStringLiteral("江の島=江ノ嶋")).isEmpty());
}

TEST(SearchSynonyms, OnlyReplacementsThatCanMatterAreKept)
{
    const SearchSynonyms synonyms = SearchSynonyms::parse(kLines);
    // A text that is in no group needs no replacements.
    EXPECT_TRUE(synonyms.replacementsFor(QStringLiteral("鎌倉")).empty());
    const auto kept =
        synonyms.replacementsFor(synonyms.apply(SearchFold::fold(QStringLiteral("三カ月"))));
    // For 三カ月 exactly one replacement is kept, turning a stored カ into ヵ.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].from, QStringLiteral("カ"));
    EXPECT_EQ(kept[0].to, QStringLiteral("ヵ"));
}

} // namespace
