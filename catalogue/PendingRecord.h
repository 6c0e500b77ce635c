#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class DataSet;

// What the user typed into a record that was never stored, taken out of the
// dataset before its connection is dropped and put back once the catalogue
// is open again: a new record comes back as a new record, a changed one as
// the same record (found by its id) in edit with the changes.
class PendingRecord
{
public:
    // Reads only what the dataset holds in memory, so it works on a dead
    // connection. Empty when the record was not in edit or insert.
    static PendingRecord take(DataSet& dataSet);

    bool isEmpty() const { return m_values.empty(); }
    // False when the changed record is no longer there.
    bool restore(DataSet& dataSet) const;

private:
    bool m_inserting = false;
    QVariant m_id;
    std::vector<std::pair<QString, QVariant>> m_values;
};
