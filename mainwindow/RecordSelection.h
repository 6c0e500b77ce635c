#pragma once

#include "prompt/PromptTypes.h"
#include "search/SearchSynonyms.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <variant>

// The record selection of the bottom panel as data: which conditions are
// ticked and what they hold, turned into the photo dataset's select
// statement. User text and dates never go into the SQL text: each becomes a
// named parameter (":SATUEITI" with "%" + text + "%", ":SATUEIBI_FROM" as a
// timestamp), so quotes need no doubling and the server never reads a date
// written in the locale's format. Matched as typed, "%" and "_" in a text
// act as LIKE wildcards; matched by search forms, every character is literal
// and the conditions look at the photo's row of PHOTODIARY_FOLDED. A photo
// whose row was cleared by a change of its texts is found by its texts as
// typed until it is folded again (the selection folds some first).
struct SelectionInput
{
    struct Text
    {
        bool ticked = false;
        QString text;
    };
    struct Dates
    {
        bool ticked = false;
        QString fromText, toText; // as typed; empty when the editor is empty
        QDate from, to;           // the dates they hold; null when none
    };

    // The text conditions match by search forms (SearchFold) rather than as
    // typed; only on a catalogue that keeps them.
    bool folded = false;
    // Spellings counted as one when folded.
    SearchSynonyms synonyms;
    bool favourite = false;
    bool important = false;
    bool contestEntry = false;
    Dates shot;
    Text place, theme, keyword, title, notes, contest, contestTheme, contestTitle;
};

class RecordSelection
{
public:
    // The condition every query starts from: none on the photo yet.
    static QString noCondition() { return QStringLiteral("(1 = 1)"); }

    struct Query
    {
        QString where = noCondition(); // "(1 = 1) and (OKINIIRI = 1) ..."
        // The conditions on the photo's row of search forms (alias F), or
        // empty; and the same texts as typed on the photo (PHOTODIARY), for
        // the photos whose rows are cleared.
        QString folded;
        QString asTyped;
        QVariantMap params;
        // Only the photos found beforehand (narrowedTo) are looked at.
        bool narrowed = false;
    };
    // Why nothing was selected: the box to show.
    struct Refusal
    {
        MessageKind kind;
        QString text;
    };

    // The conditions in their fixed order, or the first reason to refuse.
    static std::variant<Query, Refusal> build(const SelectionInput& input);

    // The search box: every word (separated by blanks) somewhere in the
    // photo's texts, by search forms when `folded`, else as typed (every
    // character literal either way). Nothing for a text without words.
    static std::optional<Query> searchWords(const QString& text, bool folded,
                                            const SearchSynonyms& synonyms = {});

    static QStringList allRecordsStatement();
    static QStringList selectStatement(const QString& where);
    static QStringList selectStatement(const Query& query);
    // The count of selectStatement(query)'s rows at less cost, for a query
    // by search forms not narrowed; empty for any other.
    static QString countStatement(const Query& query);
    // The keys of up to `limit` photos a query by search forms finds, in no
    // order: a photo text search first finds the few it may, then reads them.
    static QString hitsStatement(const Query& query, int limit);
    // The query over the photos with these keys only, still tested by its
    // conditions (so that a photo changed meanwhile is left out on a reread).
    static Query narrowedTo(const Query& query, const QList<int>& keys);

private:
    static QString hitsSource(const Query& query);

public:
    static QString nothingTicked() { return QStringLiteral("条件を指定してください。"); }
    static QString noDates() { return QStringLiteral("撮影日を指定してください。"); }
    static QString badDate() { return QStringLiteral("撮影日の日付が正しくありません。"); }
    static QString nothingFound() { return QStringLiteral("条件に合うデータはありません。"); }
};
