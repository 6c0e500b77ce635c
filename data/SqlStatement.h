#pragma once

#include "data/FieldInfo.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class Database;
class Transaction;

// One SQL statement with ":NAME" parameters, prepared and bound by name.
// A select is executed, then walked with next(); its columns are read by
// name or position. Blob columns come back as BlobId values.
class SqlStatement
{
public:
    SqlStatement(Database& database, Transaction& transaction);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    void setSql(const QString& text);
    void setSql(const QStringList& lines) { setSql(lines.join(u'\n')); }
    QString sql() const;

    void prepare();
    bool isPrepared() const;
    // Distinct parameter names in order of first use, upper case.
    QStringList paramNames();
    bool hasParam(const QString& name);
    void setParam(const QString& name, const QVariant& value);
    void clearParams();

    // Runs the statement; a select opens its cursor (rows come with next()).
    void execute();
    bool next();
    bool isOpen() const;
    bool eof() const;
    void close();
    // Frees the prepared statement as well, e.g. before its text changes.
    void unprepare();

    int fieldCount();
    int fieldIndex(const QString& name);
    FieldInfo fieldInfo(int index);
    QVariant field(int index) const;
    QVariant field(const QString& name) const;
    // Rows changed by the last insert, update or delete.
    unsigned rowsAffected() const;

    Transaction& transaction() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
