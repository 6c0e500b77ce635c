#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class Database;
class Transaction;

// The catalogue's change log, kept by triggers whoever writes: one row in
// CHANGE_LOG per inserted, changed or deleted record of the photo table and
// the three lists (a rising SEQ from CHANGE_LOG_SEQ, the table, the record
// number, the kind, the user and the time), and for a change one row in
// CHANGE_LOG_FIELD per field whose value differs, old and new as text (for
// pictures and memos only their sizes in bytes). The triggers post
// kEvent, which the server delivers at commit. Members read the log; only
// the triggers write it.
namespace ChangeLog {

inline constexpr const char* kTable = "CHANGE_LOG";
inline constexpr const char* kFieldTable = "CHANGE_LOG_FIELD";
inline constexpr const char* kSequence = "CHANGE_LOG_SEQ";
inline constexpr const char* kEvent = "LUXNOTE_CHANGE";

// The logged tables, as their names appear in TABLE_NAME.
const QStringList& tables();
// The logged fields of a table whose values are sizes, not texts.
bool isSizeOnly(const QString& field);

// The upgrade step's statements: the tables, the sequence and their grants
// (each committed on its own, safe to run again), then the triggers.
QStringList prepareStatements();
QStringList createStatements();

struct Change
{
    qint64 seq = 0;
    QString table;
    int recordId = 0;
    QChar kind; // 'I', 'U' or 'D'
};

// The log's last sequence number (0 for an empty log).
qint64 lastSeq(Transaction& transaction);
// Up to `limit` log rows after `afterSeq`, oldest first.
std::vector<Change> after(Database& db, Transaction& transaction, qint64 afterSeq, int limit);

struct FieldChange
{
    QString field;
    QString oldValue; // empty for NULL (see oldIsNull)
    QString newValue;
    bool oldIsNull = true;
    bool newIsNull = true;
};

struct Entry
{
    qint64 seq = 0;
    QChar kind;
    QString userName;
    QDateTime changedAt;
    std::vector<FieldChange> fields;
};

// One record's history, newest first.
std::vector<Entry> history(Database& db, Transaction& transaction, const QString& table,
                           int recordId);

} // namespace ChangeLog
