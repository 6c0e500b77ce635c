/*
 * Carries out the main window's selections. The record panel, the search box and a list of keys
 * each become a RecordSelection query, and apply turns that query into a reopening of the photo
 * dataset; showAll reopens on every record. Each first posts the record being typed through the
 * record commands and stops if that fails. A query by search forms folds pending texts, then asks
 * for at most kFewHits + 1 hits: a few are read by their keys, more along the order with a count
 * statement.
 */
#include "mainwindow/SelectionCommands.h"

#include "catalogue/PhotoSearchForms.h"
#include "catalogue/SearchSynonymList.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "data/SqlStatement.h"
#include "mainwindow/RecordCommands.h"
#include "prompt/Prompter.h"

#include <QApplication>
#include <QCursor>
#include <QScopeGuard>
#include <algorithm>

DataSet& SelectionCommands::photos() const
{
    return m_dm.IBDataSetPhotoDiary;
}

void SelectionCommands::reopen(const QStringList& statement, const QVariantMap& params,
                               const QString& countStatement)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    DataSet& ds = photos();
    // Closed before the statement, count and parameters change; the guard restores the cursor even
    // if opening throws.
    ds.close();
    ds.setSelectSql(statement);
    ds.setCountSql(countStatement);
    ds.setSelectParams(params);
    ds.open();
}

void SelectionCommands::foldPending()
{
    // Texts others changed since the background folding ran, so that the
    // selection finds them; a conflict with another writer leaves them to
    // the background folding.
    PhotoSearchForms::foldPending(m_dm.IBDbPhotoDiary, kFoldFirst);
}

QList<int> SelectionCommands::hits(const RecordSelection::Query& query)
{
    SqlStatement st(m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary);
    // One more than kFewHits, so kFewHits + 1 rows tell that the hits are more than few without
    // reading them all.
    st.setSql(RecordSelection::hitsStatement(query, kFewHits + 1));
    // Every parameter is bound, since the hits statement repeats the query's where, folded and
    // typed conditions.
    for (auto it = query.params.constBegin(); it != query.params.constEnd(); ++it)
        st.setParam(it.key(), it.value());
    st.execute();
    QList<int> keys;
    while (st.next())
        keys << st.field(0).toInt();
    return keys;
}

bool SelectionCommands::showAll()
{
    if (!m_commands.postTypedRecord())
        return false;
    reopen(RecordSelection::allRecordsStatement(), {});
    return true;
}

SearchSynonyms SelectionCommands::synonyms()
{
    // Read at each search, so that a list SYSDBA has just saved applies at once.
    if (!m_dm.keepsSynonyms())
        return {};
    return SearchSynonyms::parse(
        SearchSynonymList::read(m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary));
}

std::optional<int> SelectionCommands::select(SelectionInput input)
{
    // Synonyms are read only for a folded selection; matching as typed ignores them.
    if (input.folded)
        input.synonyms = synonyms();
    const auto built = RecordSelection::build(input);
    if (const auto* refusal = std::get_if<RecordSelection::Refusal>(&built)) {
        // A refusal shows a box of the kind build chose and leaves the dataset as it was.
        m_dm.prompter().message(refusal->kind, {}, refusal->text, MessageButtons::Ok);
        return std::nullopt;
    }
    return apply(std::get<RecordSelection::Query>(built));
}

std::optional<int> SelectionCommands::search(const QString& text, bool folded)
{
    const auto query =
        RecordSelection::searchWords(text, folded, folded ? synonyms() : SearchSynonyms());
    if (!query)
        return std::nullopt;
    return apply(*query);
}

std::optional<int> SelectionCommands::showKeys(const QList<int>& keys)
{
    RecordSelection::Query query;
    // Up to kFewHits keys are bound one by one; an empty list gives a query that finds nothing.
    if (keys.size() <= kFewHits) {
        query = RecordSelection::narrowedTo(query, keys);
    } else {
        // Many keys: their range, which an import's records fill all but alone.
        const auto [first, last] = std::minmax_element(keys.begin(), keys.end());
        // Keys 5, 9 and 7 give "between 5 and 9", which also takes in photos 6 and 8 if they
        // exist.
        query.where += QStringLiteral(" and TOUROKUID between :KEYS_FIRST and :KEYS_LAST");
        query.params.insert(QStringLiteral("KEYS_FIRST"), *first);
        query.params.insert(QStringLiteral("KEYS_LAST"), *last);
    }
    return apply(query);
}

std::optional<int> SelectionCommands::apply(const RecordSelection::Query& query)
{
    if (!m_commands.postTypedRecord())
        return std::nullopt;
    // A copy, so that the caller's query stays unnarrowed.
    RecordSelection::Query shown = query;
    if (!query.folded.isEmpty()) {
        foldPending();
        // A few photos found are read by their keys; many, along the order,
        // where they come close together.
        const QList<int> keys = hits(query);
        if (keys.size() <= kFewHits)
            shown = RecordSelection::narrowedTo(query, keys);
    }
    reopen(RecordSelection::selectStatement(shown), shown.params,
           RecordSelection::countStatement(shown));
    const int count = photos().recordCount();
    if (count == 0)
        m_dm.prompter().information(RecordSelection::nothingFound());
    return count;
}
