#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class DataSet;

// What the user typed into a photo record that may not have been stored,
// taken out of the dataset before its connection is dropped and given back
// once the catalogue is open again. The record is found again by its id: a
// new record that the catalogue does not hold comes back as a new record, a
// changed one as the same record in edit with the changes. When the
// catalogue already holds exactly what was typed (a commit whose answer was
// lost), nothing is given back.
class PendingRecord
{
public:
    enum class Outcome
    {
        Stored,    // nothing to give back: the catalogue holds what was typed
        GivenBack, // the record is in edit or insert again with what was typed
        Gone,      // the changed record was deleted meanwhile
    };

    // Reads only what the dataset holds in memory, so it works on a dead
    // connection. Empty when the record was not in edit or insert.
    static PendingRecord take(DataSet& dataSet);

    bool isEmpty() const { return m_values.empty(); }
    // The catalogue the record was typed in (its connection string).
    QString catalogue() const { return m_catalogue; }
    Outcome restore(DataSet& dataSet) const;
    // What was typed, one "label：text" a line (pictures and memos left out).
    QString text() const { return m_text; }

private:
    bool holdsTheValues(DataSet& dataSet) const;

    bool m_inserting = false;
    QVariant m_id;
    QString m_catalogue;
    QString m_text;
    std::vector<std::pair<QString, QVariant>> m_values;
};
