#pragma once

#include <QString>

// The search form of a text, in which the ways Japanese is written that a
// reader takes for the same word become one: both texts of a comparison are
// folded, then compared as they are.
//
// - Unicode NFKC with case folding: half-width kana and full-width latin
//   become their common forms, a base kana and a combining voiced mark become
//   one character, ＡＢＣ and Abc become abc.
// - Hiragana become katakana (えのしま and エノシマ are one word); the small
//   ヵ and ヶ stay small, since in place names they stand for ka, ga or ko.
// - The middle dot (・, ･, ·) is dropped: names are written with and without it.
// - The long-vowel mark stays: ビル and ビール are different words.
// Voiced and plain kana stay apart (カ and ガ, は and ば).
namespace SearchFold {

QString fold(const QString& text);

// The folded text as a LIKE pattern that finds it anywhere in a folded
// column, with every character literal: "%", "_" and the escape character
// "\" are escaped, for "LIKE :X ESCAPE '\'".
QString containsPattern(const QString& folded);

} // namespace SearchFold
