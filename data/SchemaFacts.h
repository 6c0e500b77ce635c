#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class Database;
class Transaction;

// What the system tables say about the user tables of one attachment: their
// names, their indexes (columns, direction, primary key) and identity columns. Read with
// one statement the first time anything is asked and kept until the
// attachment changes, so that opening datasets over a slow link does not
// cost a round of queries each.
class SchemaFacts
{
public:
    struct Index
    {
        QString name;
        QString relation;
        QStringList columns; // in key order
        bool descending = false;
        bool active = true;
        bool primaryKey = false;
    };

    void read(Database& database, Transaction& transaction);
    bool isRead() const { return m_read; }
    void forget();

    QStringList primaryKey(const QString& relation) const;
    std::vector<Index> indexes(const QString& relation) const;
    // Null when there is no such index.
    const Index* index(const QString& name) const;
    QSet<QString> identityColumns(const QString& relation) const;
    // Whether the user table or view exists (a side table of a later version).
    bool hasRelation(const QString& relation) const { return m_relations.contains(relation); }

private:
    bool m_read = false;
    std::map<QString, Index> m_indexes;          // by name
    std::map<QString, QSet<QString>> m_identity; // by relation
    QSet<QString> m_relations;
};
