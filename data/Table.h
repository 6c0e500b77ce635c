#pragma once

#include "data/DataSet.h"

#include <QSet>

// A whole-table dataset: every row of one table, ordered by the columns of a
// named index (read from RDB$INDEX_SEGMENTS), optionally filtered to the rows
// whose column holds exactly a given text. It builds its own statements;
// rows are addressed by RDB$DB_KEY, so a table needs no primary key, and
// identity columns are left to the database on insert.
class Table : public DataSet
{
    Q_OBJECT

public:
    Table(Database& database, Transaction& transaction, QObject* parent = nullptr);

    void setTableName(const QString& name);
    QString tableName() const { return m_tableName; }
    void setIndexName(const QString& name);
    QString indexName() const { return m_indexName; }

    // The filter: rows whose column equals the text exactly (no trimming, no
    // case folding). It is kept while the table is closed; changing it or
    // switching it on or off on an open table reopens it on its first row.
    void setFilter(const QString& column, const QString& text);
    QString filterColumn() const { return m_filterColumn; }
    QString filterText() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }

protected:
    void aboutToOpen() override;
    void columnsKnown(const std::vector<FieldInfo>& columns) override;
    bool filtersRows() const override { return true; }
    bool acceptRow(const QVariant* cells) const override;

private:
    void reopen();
    QStringList orderColumns();
    QSet<QString> identityColumns();

    QString m_tableName;
    QString m_indexName;
    QString m_filterColumn;
    QString m_filterText;
    bool m_filtered = false;
    int m_filterIndex = -1;
};
