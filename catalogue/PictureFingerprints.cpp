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
    return std::bit_cast<qint64>(hash);
}

std::uint64_t fromColumn(qint64 value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

QStringList prepareStatements()
{
    const QString create =
        QStringLiteral("create table %1 (TOUROKUID integer not null, PICTUREHASH bigint not null, "
                       "PICTURELENGTH integer not null, constraint PK_%1 primary key (TOUROKUID))")
            .arg(table());
    return {createTableIfMissing(table(), create),
            // Every member's copy of the program makes fingerprints.
            QStringLiteral("grant select, insert, update on %1 to public").arg(table())};
}

QStringList createStatements()
{
    const QString t = table();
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
    st.setSql(QStringLiteral("select 1 from %1 where TOUROKUID = :TOUROKUID").arg(table()));
    st.setParam(QStringLiteral("TOUROKUID"), id);
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    return st.next();
}

bool store(Database& db, Transaction& transaction, int id, const Fingerprint& fingerprint)
{
    // The length check stands in for "the picture it was made from": a
    // picture replaced between the reading and this write has, all but
    // always, another length, and its trigger found no row to delete.
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("merge into %1 F using (select TOUROKUID from PHOTODIARY "
                             "where TOUROKUID = :TOUROKUID and octet_length(GAZOU) = :LEN) P "
                             "on F.TOUROKUID = P.TOUROKUID "
                             "when matched then update set PICTUREHASH = :HASH, "
                             "PICTURELENGTH = :LEN "
                             "when not matched then insert (TOUROKUID, PICTUREHASH, PICTURELENGTH) "
                             "values (P.TOUROKUID, :HASH, :LEN)")
                  .arg(table()));
    st.setParam(QStringLiteral("TOUROKUID"), id);
    st.setParam(QStringLiteral("LEN"), fingerprint.pictureLength);
    st.setParam(QStringLiteral("HASH"), toColumn(fingerprint.hash));
    st.execute();
    return st.rowsAffected() > 0;
}

std::vector<Pending> pending(Database& db, Transaction& transaction, int afterId, int limit)
{
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select first %1 P.TOUROKUID, P.GAZOU from PHOTODIARY P "
                             "where P.TOUROKUID > :AFTER and P.GAZOU is not null and not exists "
                             "(select 1 from %2 F where F.TOUROKUID = P.TOUROKUID) "
                             "order by P.TOUROKUID")
                  .arg(limit)
                  .arg(table()));
    st.setParam(QStringLiteral("AFTER"), afterId);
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
    st.setSql(QStringLiteral("select count(*) from PHOTODIARY P where P.GAZOU is not null and "
                             "not exists (select 1 from %1 F where F.TOUROKUID = P.TOUROKUID)")
                  .arg(table()));
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    return st.next() ? st.field(0).toInt() : 0;
}

namespace {

// Rows of id, hash, folder, file name and, for a photo without a
// fingerprint, its picture.
std::vector<Stored> readRows(SqlStatement& st, Transaction& transaction)
{
    const auto closer = qScopeGuard([&st] { st.close(); });
    st.execute();
    std::vector<Stored> out;
    while (st.next()) {
        Stored s;
        s.id = st.field(0).toInt();
        const QVariant hash = st.field(1);
        if (!hash.isNull())
            s.hash = fromColumn(hash.toLongLong());
        s.dirName = st.field(2).toString();
        s.fileName = st.field(3).toString();
        const QVariant picture = st.field(4);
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
    st.setSql(QStringLiteral("select P.TOUROKUID, F.PICTUREHASH, P.DIRNAME, P.FILENAME, "
                             "iif(F.TOUROKUID is null, P.GAZOU, null) "
                             "from PHOTODIARY P left join %1 F on F.TOUROKUID = P.TOUROKUID "
                             "where %2")
                  .arg(table(), photoCondition));
    return readRows(st, transaction);
}

std::vector<Stored> readEntries(Database& db, Transaction& transaction)
{
    // The photo row itself is read only for an entry without a fingerprint.
    SqlStatement st(db, transaction);
    st.setSql(QStringLiteral("select E.TOUROKUID, F.PICTUREHASH, E.DIRNAME, E.FILENAME, "
                             "iif(F.TOUROKUID is null, (select P.GAZOU from PHOTODIARY P "
                             "where P.TOUROKUID = E.TOUROKUID), null) "
                             "from %1 E left join %2 F on F.TOUROKUID = E.TOUROKUID")
                  .arg(QString::fromLatin1(ContestEntryKeys::kTable), table()));
    return readRows(st, transaction);
}

} // namespace PictureFingerprints
