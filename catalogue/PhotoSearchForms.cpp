/*
 * Builds the SQL that creates and maintains the PHOTODIARY_FOLDED side table, and fills its rows
 * with folded texts. prepareStatements and createStatements give the upgrade step's table,
 * seeding, index and triggers. foldedRow folds a photo's texts through SearchFold, and store
 * writes them with an update-or-insert that sets FOLDED to 1. foldPending ties these together: it
 * reads a chunk of rows whose FOLDED is null along with their photo texts, folds them, then stores
 * them all in one snapshot transaction.
 */
#include "catalogue/PhotoSearchForms.h"

#include "catalogue/TableIfMissing.h"
#include "data/BlobIo.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "search/SearchFold.h"

#include <vector>

namespace PhotoSearchForms {

namespace {

QString table()
{
    return QString::fromLatin1(kTable);
}

QString allTexts()
{
    return QString::fromLatin1(kAllTexts);
}

const QString kFoldedFlag = QStringLiteral("FOLDED");
const QString kInserted = QStringLiteral("PHOTODIARY_FOLDED_AI");
const QString kUpdated = QStringLiteral("PHOTODIARY_FOLDED_AU");
const QString kDeleted = QStringLiteral("PHOTODIARY_FOLDED_AD");

// SATUEIYOUSI and BIKOU are kept as text blobs; they and ALLTEXTS are the only columns that take
// no length limit.
bool isBlob(const QString& column)
{
    return column == QLatin1String("SATUEIYOUSI") || column == QLatin1String("BIKOU");
}

// The side table's text columns: the eight folded columns, then ALLTEXTS. The create statement,
// the update trigger's clearing list and store all follow this order.
QStringList tableColumns()
{
    return foldedColumns() + QStringList{allTexts()};
}

// Blob columns and ALLTEXTS become text blobs; every other column becomes varchar(kFoldedLength),
// which is varchar(100).
QString columnType(const QString& column)
{
    return isBlob(column) || column == allTexts()
               ? QStringLiteral("blob sub_type text")
               : QStringLiteral("varchar(%1)").arg(kFoldedLength);
}

// A text column of the statement's row; text blobs are read in its transaction.
QString textOf(const SqlStatement& row, Transaction& transaction, const QString& column)
{
    // A blob column arrives as a BlobId and is read here as UTF-8 bytes; any other value goes
    // through QVariant::toString.
    const QVariant value = row.field(column);
    if (value.metaType() == QMetaType::fromType<BlobId>())
        return QString::fromUtf8(BlobIo::read(transaction, value.value<BlobId>()));
    return value.toString();
}

// Cuts a folded varchar text to fit its column. For example, a TITLE whose fold grows to 104
// characters keeps its first 100.
QString limited(const QString& folded, const QString& column)
{
    if (isBlob(column) || column == allTexts())
        return folded;
    return folded.left(kFoldedLength);
}

} // namespace

const QStringList& foldedColumns()
{
    static const QStringList columns{QStringLiteral("SATUEITI"),    QStringLiteral("THEME"),
                                     QStringLiteral("KEYWORD"),     QStringLiteral("TITLE"),
                                     QStringLiteral("SATUEIYOUSI"), QStringLiteral("OUBOSAKI"),
                                     QStringLiteral("OUBOTHEME"),   QStringLiteral("OUBOTITLE")};
    return columns;
}

const QStringList& allTextColumns()
{
    static const QStringList columns{
        QStringLiteral("TITLE"),     QStringLiteral("SATUEITI"), QStringLiteral("SATUEIYOUSI"),
        QStringLiteral("BIKOU"),     QStringLiteral("THEME"),    QStringLiteral("KEYWORD"),
        QStringLiteral("SATUEISHA"), QStringLiteral("OUBOSAKI"), QStringLiteral("OUBOTHEME"),
        QStringLiteral("OUBOTITLE"), QStringLiteral("MAKER"),    QStringLiteral("CAMERA"),
        QStringLiteral("FILENAME")};
    return columns;
}

QStringList prepareStatements()
{
    // TOUROKUID comes first, then each text column with its type, then the FOLDED smallint, which
    // stays null until the row is folded.
    QStringList columns{QStringLiteral("TOUROKUID integer not null")};
    for (const QString& c : tableColumns())
        columns << c + u' ' + columnType(c);
    columns << kFoldedFlag + QStringLiteral(" smallint");
    // A constant of this program, run again over a half-finished earlier run.
    const QString create =
        QStringLiteral("create table %1 (%2, constraint PK_%1 primary key (TOUROKUID))")
            .arg(table(), columns.join(QStringLiteral(", ")));
    // The grant gives every user select, insert and update on the side table.
    return {createTableIfMissing(table(), create),
            QStringLiteral("grant select, insert, update on %1 to public").arg(table())};
}

QStringList createStatements()
{
    const QString t = table();
    // The update trigger fires when the key changes or when any text that ALLTEXTS joins changes.
    // This includes BIKOU and the other columns outside the folded set.
    QStringList changed{QStringLiteral("new.TOUROKUID is distinct from old.TOUROKUID")};
    for (const QString& c : allTextColumns())
        changed << QStringLiteral("new.%1 is distinct from old.%1").arg(c);
    // The update nulls every text column and FOLDED, and sets TOUROKUID to the new key, so the row
    // follows a renumbered photo and waits to be folded again.
    QStringList cleared{QStringLiteral("TOUROKUID = new.TOUROKUID"), kFoldedFlag + " = null"};
    for (const QString& c : tableColumns())
        cleared << c + QStringLiteral(" = null");
    // The table is emptied and given one clear row per existing photo before the triggers exist;
    // the index, the triggers and their grants come after.
    return {
        QStringLiteral("delete from %1").arg(t),
        QStringLiteral("insert into %1 (TOUROKUID) select TOUROKUID from PHOTODIARY").arg(t),
        // The rows to fold are found without reading the others.
        QStringLiteral("create index %1_PENDING on %1 (%2)").arg(t, kFoldedFlag),
        QStringLiteral("create or alter trigger %1 for PHOTODIARY active after insert position 1 "
                       "as begin insert into %2 (TOUROKUID) values (new.TOUROKUID); end")
            .arg(kInserted, t),
        // Cleared rather than deleted, so that a fold of the old texts that
        // began before the change meets it as an update conflict.
        QStringLiteral("create or alter trigger %1 for PHOTODIARY active after update position 1 "
                       "as begin if (%2) then update %3 set %4 where TOUROKUID = old.TOUROKUID; "
                       "end")
            .arg(kUpdated, changed.join(QStringLiteral(" or ")), t,
                 cleared.join(QStringLiteral(", "))),
        QStringLiteral("create or alter trigger %1 for PHOTODIARY active after delete position 1 "
                       "as begin delete from %2 where TOUROKUID = old.TOUROKUID; end")
            .arg(kDeleted, t),
        QStringLiteral("grant insert on %1 to trigger %2").arg(t, kInserted),
        QStringLiteral("grant update on %1 to trigger %2").arg(t, kUpdated),
        QStringLiteral("grant delete on %1 to trigger %2").arg(t, kDeleted),
    };
}

QString allTextsOf(const QString& record)
{
    QStringList parts;
    for (const QString& c : allTextColumns())
        parts << QStringLiteral("coalesce(%1.%2, '')").arg(record, c);
    // Uses the same columns in the same order as foldedRow's ALLTEXTS, with a null counted as
    // empty and a line feed between texts, but unfolded.
    return parts.join(QStringLiteral(" || ascii_char(10) || "));
}

QVariantMap foldedRow(const std::function<QString(const QString&)>& text)
{
    QVariantMap row;
    // Each folded column is folded and then cut. ALLTEXTS instead joins the raw texts with
    // newlines first, then folds the whole, uncut.
    for (const QString& c : foldedColumns())
        row.insert(c, limited(SearchFold::fold(text(c)), c));
    QStringList all;
    for (const QString& c : allTextColumns())
        all << text(c);
    row.insert(allTexts(), SearchFold::fold(all.join(u'\n')));
    return row;
}

void store(SqlStatement& statement, int id, const QVariantMap& folded)
{
    // A photo without its row (added while the step was being applied) gets one.
    static const QString sql = QStringLiteral("update or insert into %1 (TOUROKUID, %2, %3) "
                                              "values (:TOUROKUID, :%4, 1) matching (TOUROKUID)")
                                   .arg(table(), tableColumns().join(QStringLiteral(", ")),
                                        kFoldedFlag, tableColumns().join(QStringLiteral(", :")));
    // The SQL is built once per process. Its parameters carry the column names, so :TITLE binds
    // TITLE, and FOLDED is written as the literal 1 to mark the row as done.
    statement.setSql(sql);
    statement.setParam(QStringLiteral("TOUROKUID"), id);
    // Every column of tableColumns is bound, so `folded` is expected to carry all of them, as
    // foldedRow gives.
    for (const QString& c : tableColumns())
        statement.setParam(c, folded.value(c));
    statement.execute();
}

void store(Database& db, Transaction& transaction, int id, const QVariantMap& folded)
{
    // A statement for one write, for a caller that has no statement to keep.
    SqlStatement st(db, transaction);
    store(st, id, folded);
}

int foldPending(Database& db, int limit)
{
    struct Pending
    {
        int id;
        QVariantMap folded;
    };
    // The folds are gathered first and stored only after the read statement is closed.
    std::vector<Pending> pending;
    // A snapshot: a text changed by someone else after it began makes the
    // store below fail on that row, instead of storing the fold of the old text.
    Transaction tr(db);
    // With nowait, a row locked by another writer fails at once instead of waiting for that
    // transaction.
    tr.setParams({QStringLiteral("concurrency"), QStringLiteral("nowait")});
    try {
        SqlStatement read(db, tr);
        // The cleared rows through their index first: joined as they are,
        // the server would read every photo.
        read.setSql(QStringLiteral("select P.TOUROKUID, P.%2 from (select first %1 TOUROKUID "
                                   "from %3 where %4 is null) F "
                                   "join PHOTODIARY P on P.TOUROKUID = F.TOUROKUID")
                        .arg(limit)
                        .arg(allTextColumns().join(QStringLiteral(", P.")), table(), kFoldedFlag));
        // With limit 50, this reads at most 50 rows whose FOLDED is null. Each row has TOUROKUID
        // first, then the thirteen photo texts, so field(0) is the key.
        read.execute();
        while (read.next()) {
            const int id = read.field(0).toInt();
            pending.push_back(
                {id, foldedRow([&](const QString& c) { return textOf(read, tr, c); })});
        }
        read.close();
        SqlStatement write(db, tr);
        for (const Pending& p : pending)
            store(write, p.id, p.folded);
        // One commit stores the whole chunk; a conflict on any row rolls all of them back.
        tr.commit();
    } catch (const DatabaseError& e) {
        // Only an update conflict turns into -1; every other database error is rethrown to the
        // caller.
        if (e.category() != DatabaseError::Category::Conflict)
            throw;
        tr.rollback();
        return -1;
    }
    // The number of rows stored, which is 0 when no row was clear.
    return int(pending.size());
}

} // namespace PhotoSearchForms
