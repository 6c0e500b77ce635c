#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Spellings that count as the same word in a search (江の島 = 江ノ島,
// 由比ヶ浜 = 由比ガ浜): groups kept one a line, the spellings of a group
// joined by "=" (or "＝"). Both texts of a comparison are folded first
// (SearchFold). A stored text is found when it holds the typed one as folded,
// or once every spelling of a group has become the group's first in both
// (in the order of the groups, longer spellings of a group before shorter
// ones): so a part of a spelling (ヨーク of ニューヨーク) is still found.
class SearchSynonyms
{
public:
    // One spelling becoming another.
    struct Replacement
    {
        QString from;
        QString to;
    };

    SearchSynonyms() = default;
    // The groups of `lines`; a line with fewer than two different spellings
    // is left out (lineProblem says why).
    static SearchSynonyms parse(const QStringList& lines);

    // Why a line cannot be a group, or empty when it can.
    static QString lineProblem(const QString& line);

    bool isEmpty() const { return m_replacements.empty(); }

    // A folded text with every spelling replaced by its group's first.
    QString apply(const QString& folded) const;

    // The replacements, in order, that can change whether a stored text
    // holds `canonical` (a typed text already through apply()): those of
    // whose spellings one shares a character with it. Every other
    // replacement only rewrites places of the stored text that a match of
    // `canonical` cannot touch, before or after.
    std::vector<Replacement> replacementsFor(const QString& canonical) const;

private:
    std::vector<Replacement> m_replacements;
};
