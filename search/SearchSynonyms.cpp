/*
 * Turns lines of spellings joined by "=" into replacements, from each other spelling to the
 * group's first, kept in line order. apply runs every replacement over a folded text in that
 * order. replacementsFor keeps the same order but passes only the replacements whose from or to
 * shares a character with the given text.
 */
#include "search/SearchSynonyms.h"

#include "search/SearchFold.h"

#include <algorithm>

namespace {

// The group's spellings, folded, without blanks around them or repeats.
QStringList spellingsOf(const QString& line)
{
    QStringList spellings;
    // Folding the whole line first turns a full-width ＝ into =, so both separators split. Repeats
    // are compared after folding, so えのしま = エノシマ gives one spelling and no group.
    for (const QString& part : SearchFold::fold(line).split(u'=')) {
        const QString spelling = part.trimmed();
        if (!spelling.isEmpty() && !spellings.contains(spelling))
            spellings << spelling;
    }
    return spellings;
}

bool sharesCharacter(const QString& a, const QString& b)
{
    return std::any_of(a.begin(), a.end(), [&b](QChar c) { return b.contains(c); });
}

} // namespace

SearchSynonyms SearchSynonyms::parse(const QStringList& lines)
{
    SearchSynonyms synonyms;
    for (const QString& line : lines) {
        QStringList spellings = spellingsOf(line);
        if (spellings.size() < 2)
            continue;
        // The group's first spelling is only ever a target; no replacement has it as its from.
        const QString first = spellings.takeFirst();
        // A longer spelling goes first, so that one holding a shorter is
        // replaced whole.
        std::stable_sort(spellings.begin(), spellings.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        for (const QString& s : spellings)
            synonyms.m_replacements.push_back({s, first});
    }
    return synonyms;
}

QString SearchSynonyms::lineProblem(const QString& line)
{
    // A blank line returns no message; only a line with content but fewer than two distinct folded
    // spellings gets one.
    if (line.trimmed().isEmpty() || spellingsOf(line).size() >= 2)
        return {};
    return QStringLiteral("同じとみなす書き方を「=」でつないで2つ以上入力してください。");
}

QString SearchSynonyms::apply(const QString& folded) const
{
    QString text = folded;
    // Each replacement works on the output of the ones before it, so a later group sees, and can
    // rewrite, text an earlier group produced.
    for (const Replacement& r : m_replacements)
        text.replace(r.from, r.to);
    return text;
}

std::vector<SearchSynonyms::Replacement>
SearchSynonyms::replacementsFor(const QString& canonical) const
{
    std::vector<Replacement> relevant;
    for (const Replacement& r : m_replacements)
        if (sharesCharacter(r.to, canonical) || sharesCharacter(r.from, canonical))
            relevant.push_back(r);
    return relevant;
}
