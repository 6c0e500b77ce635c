#pragma once

#include "mainwindow/RecordSelection.h"

#include <optional>

class DataSet;
class RecordCommands;
class TDTMPhotoDiary;

// What the selection panel's buttons do to the photo dataset: the return to
// all records, and a selection by the panel's conditions. Both post a pending
// change first (without committing); a post that fails is told and ends the
// command with nothing closed.
class SelectionCommands
{
public:
    SelectionCommands(TDTMPhotoDiary& dataModule, RecordCommands& commands)
        : m_dm(dataModule), m_commands(commands)
    {
    }

    // RadioAllDataClick, after the panel is disabled: every record, the
    // first current. False when the pending change could not be posted.
    bool showAll();
    // cxButtonSelectDataClick: the records that meet the conditions; their
    // number, or nothing when the command ended with a message before any
    // reading (the records shown stay as they were).
    std::optional<int> select(SelectionInput input);

    // The search box's Enter: the records holding every word of `text`,
    // as select() reports them; nothing when the text has no word.
    std::optional<int> search(const QString& text, bool folded);

    // The photos with these keys (those an import made), as select() reports them.
    std::optional<int> showKeys(const QList<int>& keys);

    // How many photos with cleared search forms a folded selection folds first.
    static constexpr int kFoldFirst = 200;
    // Up to this many photos found by search forms are read by their keys.
    static constexpr int kFewHits = 500;

private:
    void foldPending();
    // The catalogue's synonyms, none before the version that keeps them.
    SearchSynonyms synonyms();
    // The keys of up to kFewHits + 1 photos the query by search forms finds.
    QList<int> hits(const RecordSelection::Query& query);
    std::optional<int> apply(const RecordSelection::Query& query);
    DataSet& photos() const;
    void reopen(const QStringList& statement, const QVariantMap& params,
                const QString& countStatement = {});

    TDTMPhotoDiary& m_dm;
    RecordCommands& m_commands;
};
