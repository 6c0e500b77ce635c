/*
 * Builds the upgrade SQL for PHOTODIARY_FINGERPRINT, and reads and writes its rows. The statements
 * come in two steps: the table and its triggers first, then the file-hash column, its index and a
 * replacement update trigger. `of` computes a fingerprint from picture bytes, and store writes it
 * with a merge guarded by the picture's length. pending, read and readEntries return photos with
 * BlobSource handles whose bytes are read later in the same transaction. The remaining queries
 * list fingerprints and file hashes, and every hash crosses the database as a bit-cast BIGINT.
 */
#include "catalogue/PictureFingerprints.h"

#include "catalogue/ContestEntryKeys.h"
#include "catalogue/TableIfMissing.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "imaging/EImageError.h"
#include "imaging/PictureFingerprint.h"

#include <QScopeGuard>
#include <bit>

namespace PictureFingerprints {

namespace {

QString table()
{
    return QString::fromLatin1(kTable);
}

const QString kUpdated = QStringLiteral("PHOTODIARY_FINGERPRINT_AU");
const QString kDeleted = QStringLiteral("PHOTODIARY_FINGERPRINT_AD");

// The 64 bits are kept in a BIGINT as they are.
qint64 toColumn(std::uint64_t hash)
{
    // bit_cast keeps every bit. For example, a hash with only its top bit set, 0x8000000000000000,
    // is stored as the smallest negative BIGINT, and fromColumn gives it back unchanged.
    return std::bit_cast<qint64>(hash);
}

std::uint64_t fromColumn(qint64 value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

QStringList prepareStatements()
{
    // The primary key allows at most one row per photo. Both fingerprint columns start as not null
    // until the file-hash step relaxes them.
    const QString create =
        QStringLiteral("create table %1 (TOUROKUID integer not null, PICTUREHASH bigint not null, "
                       "PICTURELENGTH integer not null, constraint PK_%1 primary key (TOUROKUID))")
            .arg(table());
    return {createTableIfMissing(table(), create),
            // Every member's copy of the program makes fingerprints.
            QStringLiteral("grant select, insert, update on %1 to public").arg(table())};
}

QStringList fileHashPrepareStatements()
{
    const QString t = table();
    // The column is added only when RDB$RELATION_FIELDS does not list it yet, so the block can run
    // again. The ALTER goes through execute statement because DDL cannot stand directly in a
    // block.
    return {QStringLiteral("execute block as begin "
                           "if (not exists(select 1 from RDB$RELATION_FIELDS "
                           "where RDB$RELATION_NAME = '%1' and RDB$FIELD_NAME = 'FILESHA256')) "
                           "then execute statement 'alter table %1 add FILESHA256 char(64)'; end")
                .arg(t),
            // A photo whose picture changed keeps its file's hash without a fingerprint.
            QStringLiteral("alter table %1 alter PICTUREHASH drop not null").arg(t),
            QStringLiteral("alter table %1 alter PICTURELENGTH drop not null").arg(t)};
}

QStringList fileHashStatements()
{
    const QString t = table();
    // These statements reuse the name of createStatements' update trigger, so create or alter
    // replaces it. A changed key still deletes the row. A changed picture deletes only rows
    // without a file hash and nulls the fingerprint of the rest; has, pending and pendingCount
    // then treat that row as lacking one. Because this trigger now updates the table, it also
    // needs the update grant.
    return {
        QStringLiteral("create index %1_FILE on %1 (FILESHA256)").arg(t),
        QStringLiteral("create or alter trigger %1 for PHOTODIARY active after update position 2 "
                       "as begin "
                       "if (new.TOUROKUID is distinct from old.TOUROKUID) then "
                       "delete from %2 where TOUROKUID = old.TOUROKUID; "
                       "else if (new.GAZOU is distinct from old.GAZOU) then begin "
                       "delete from %2 where TOUROKUID = old.TOUROKUID and FILESHA256 is null; "
                       "update %2 set PICTUREHASH = null, PICTURELENGTH = null "
                       "where TOUROKUID = old.TOUROKUID; end end")
            .arg(kUpdated, t),
        QStringLiteral("grant update on %1 to trigger %2").arg(t, kUpdated),
    };
}

QStringList createStatements()
{
    const QString t = table();
    // A changed key or a changed picture removes the photo's whole row. Both triggers run at
    // position 2, after the folded table's position 1 triggers on PHOTODIARY.
    return {
        QStringLiteral("create or alter trigger %1 for PHOTODIARY active after update position 2 "
                       "as begin if (new.TOUROKUID is distinct from old.TOUROKUID or "
                       "new.GAZOU is distinct from old.GAZOU) then "
                       "delete from %2 where TOUROKUID = old.TOUROKUID; end")
            .arg(kUpdated, t),
        QStringLiteral("create or alter trigger %1 for PHOTODIARY active after delete position 2 "
                       "as begin delete from %2 where TOUROKUID = old.TOUROKUID; end")
            .arg(kDeleted, t),
        QStringLiteral("grant delete on %1 to trigger %2").arg(t, kUpdated),
        QStringLiteral("grant delete on %1 to trigger %2").arg(t, kDeleted),
    };
}

std::optional<Fingerprint> of(const QByteArray& picture)
{
    // Empty bytes give no fingerprint without calling the decoder, and an EImageError gives none
    // as well. pictureLength is the byte count that store later compares with octet_length(GAZOU).
    if (picture.isEmpty())
        return std::nullopt;
    try {
        return Fingerprint{PictureFingerprint::ofJpeg(picture), picture.size()};
    } catch (const EImageError&) {
        return std::nullopt;
    }
}

bool has(Database& db, Transaction& transaction, int id)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select 1 from %1 where TOUROKUID = :TOUROKUID and "
                             "PICTUREHASH is not null")
                  .arg(table()));
    st.setParam(QStringLiteral("TOUROKUID"), id);
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    return st.next();
}

bool store(Database& db, Transaction& transaction, int id, const Fingerprint& fingerprint)
{
    return store(db, transaction, id, fingerprint, {});
}

bool store(Database& db, Transaction& transaction, int id, const Fingerprint& fingerprint,
           const QString& fileSha256)
{
    // The length check stands in for "the picture it was made from": a
    // picture replaced between the reading and this write has, all but
    // always, another length, and its trigger found no row to delete.
    SqlStatement st(db, transaction);
    // With an empty hash, FILESHA256 is left out of both branches, so a merge onto an existing row
    // keeps that row's file hash and a new row gets null.
    const bool withFile = !fileSha256.isEmpty();
    // The source query yields the photo only while GAZOU still has the fingerprint's length. For
    // example, a fingerprint made from 204800 bytes, over a picture now 198000 bytes long, matches
    // no source row, so nothing is written.
    st.setSql(QStringLiteral("merge into %1 F using (select TOUROKUID from PHOTODIARY "
                             "where TOUROKUID = :TOUROKUID and octet_length(GAZOU) = :LEN) P "
                             "on F.TOUROKUID = P.TOUROKUID "
                             "when matched then update set PICTUREHASH = :HASH, "
                             "PICTURELENGTH = :LEN%2 "
                             "when not matched then insert (TOUROKUID, PICTUREHASH, "
                             "PICTURELENGTH%3) values (P.TOUROKUID, :HASH, :LEN%4)")
                  .arg(table(), withFile ? QStringLiteral(", FILESHA256 = :FILE") : QString(),
                       withFile ? QStringLiteral(", FILESHA256") : QString(),
                       withFile ? QStringLiteral(", :FILE") : QString()));
    st.setParam(QStringLiteral("TOUROKUID"), id);
    st.setParam(QStringLiteral("LEN"), fingerprint.pictureLength);
    st.setParam(QStringLiteral("HASH"), toColumn(fingerprint.hash));
    if (withFile)
        st.setParam(QStringLiteral("FILE"), fileSha256);
    st.execute();
    // rowsAffected is 0 both when the length no longer matches and when the photo no longer
    // exists.
    return st.rowsAffected() > 0;
}

std::vector<Pending> pending(Database& db, Transaction& transaction, int afterId, int limit)
{
    SqlStatement st(db, transaction);
    // Paging is by key: the caller passes the last id returned as afterId for the next chunk. For
    // example, ids 5, 9 and 12 with limit 3 lead to afterId 12. A row whose PICTUREHASH was nulled
    // counts as pending.
    st.setSql(QStringLiteral("select first %1 P.TOUROKUID, P.GAZOU from PHOTODIARY P "
                             "where P.TOUROKUID > :AFTER and P.GAZOU is not null and not exists "
                             "(select 1 from %2 F where F.TOUROKUID = P.TOUROKUID "
                             "and F.PICTUREHASH is not null) "
                             "order by P.TOUROKUID")
                  .arg(limit)
                  .arg(table()));
    st.setParam(QStringLiteral("AFTER"), afterId);
    // The guard closes the cursor on every return or exception, after the rows have been
    // collected.
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<Pending> out;
    while (st.next())
        out.push_back(
            {st.field(0).toInt(), BlobSource::unread(transaction, st.field(1).value<BlobId>())});
    return out;
}

int pendingCount(Database& db, Transaction& transaction)
{
    SqlStatement st(db, transaction);
    // Uses the same condition as pending, but with no id bound and no limit.
    st.setSql(QStringLiteral("select count(*) from PHOTODIARY P where P.GAZOU is not null and "
                             "not exists (select 1 from %1 F where F.TOUROKUID = P.TOUROKUID "
                             "and F.PICTUREHASH is not null)")
                  .arg(table()));
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    // count(*) yields one row; the fallback 0 applies only if none came back.
    return st.next() ? st.field(0).toInt() : 0;
}

namespace {

// Rows of id, hash, folder, file name and, for a photo without a
// fingerprint, its picture.
std::vector<Stored> readRows(SqlStatement& st, Transaction& transaction)
{
    // Columns are read by position, so read and readEntries must select id, hash, folder, file
    // name and picture in that order.
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<Stored> out;
    while (st.next()) {
        Stored s;
        s.id = st.field(0).toInt();
        const QVariant hash = st.field(1);
        // A null hash, such as one cleared by the file-hash trigger, leaves `hash` empty.
        if (!hash.isNull())
            s.hash = fromColumn(hash.toLongLong());
        s.dirName = st.field(2).toString();
        s.fileName = st.field(3).toString();
        const QVariant picture = st.field(4);
        // The picture is non-null only where the query's iif found no fingerprint.
        if (!picture.isNull())
            s.picture = BlobSource::unread(transaction, picture.value<BlobId>());
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

std::vector<Stored> read(Database& db, Transaction& transaction, const QString& photoCondition)
{
    SqlStatement st(db, transaction);
    // iif returns GAZOU only when there is no fingerprint, so photos that have one cost no blob.
    // The left join keeps photos that have no fingerprint row. photoCondition is pasted into the
    // SQL as it is.
    st.setSql(QStringLiteral("select P.TOUROKUID, F.PICTUREHASH, P.DIRNAME, P.FILENAME, "
                             "iif(F.PICTUREHASH is null, P.GAZOU, null) "
                             "from PHOTODIARY P left join %1 F on F.TOUROKUID = P.TOUROKUID "
                             "where %2")
                  .arg(table(), photoCondition));
    return readRows(st, transaction);
}

std::vector<Stored> readEntries(Database& db, Transaction& transaction)
{
    // The photo row itself is read only for an entry without a fingerprint.
    SqlStatement st(db, transaction);
    // The subselect reads a picture only for an entry without a fingerprint; an entry whose photo
    // is gone gets a null picture. DIRNAME and FILENAME come from the entry table.
    st.setSql(QStringLiteral("select E.TOUROKUID, F.PICTUREHASH, E.DIRNAME, E.FILENAME, "
                             "iif(F.PICTUREHASH is null, (select P.GAZOU from PHOTODIARY P "
                             "where P.TOUROKUID = E.TOUROKUID), null) "
                             "from %1 E left join %2 F on F.TOUROKUID = E.TOUROKUID")
                  .arg(QString::fromLatin1(ContestEntryKeys::kTable), table()));
    return readRows(st, transaction);
}

std::optional<int> photoOfFile(Database& db, Transaction& transaction, const QString& fileSha256)
{
    SqlStatement st(db, transaction);
    // first 1 returns a single photo even when several share a file hash; which one is left to the
    // server.
    st.setSql(
        QStringLiteral("select first 1 TOUROKUID from %1 where FILESHA256 = :FILE").arg(table()));
    st.setParam(QStringLiteral("FILE"), fileSha256);
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    if (!st.next())
        return std::nullopt;
    return st.field(0).toInt();
}

std::vector<std::pair<QString, int>> fileHashes(Database& db, Transaction& transaction)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select FILESHA256, TOUROKUID from %1 where FILESHA256 is not null")
                  .arg(table()));
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<std::pair<QString, int>> out;
    while (st.next())
        out.emplace_back(st.field(0).toString().trimmed(), st.field(1).toInt());
    return out;
}

std::vector<std::pair<int, std::uint64_t>> hashes(Database& db, Transaction& transaction)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select TOUROKUID, PICTUREHASH from %1 where PICTUREHASH is not null")
                  .arg(table()));
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<std::pair<int, std::uint64_t>> out;
    while (st.next())
        out.emplace_back(st.field(0).toInt(), fromColumn(st.field(1).toLongLong()));
    return out;
}

} // namespace PictureFingerprints
