/*
 * Builds and checks the two catalogues of one size for the opening benchmark. ensure gets the
 * plain catalogue from LargeCatalogue and strips the two shooting-order indexes from it. It then
 * copies that file once into an upgraded one, which CatalogueUpgrade brings to the newest version
 * and a sibling .done file marks as finished, and makes sure the copy has both indexes. Last it
 * counts the copy's PHOTODIARY rows against the size asked for and reads the titles of the newest
 * and oldest records in shooting order, which each run waits to see on the card.
 */
#include "bench/mainwindow/OpeningCatalogues.h"

#include "bench/mainwindow/PictureCatalogue.h"
#include "bench/support/LargeCatalogue.h"
#include "catalogue/CatalogueVersion.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueUpgrade.h"

#include <QFile>
#include <QScopeGuard>
#include <cstdio>
#include <stdexcept>

namespace {

// name must be the name the DDL creates, since hasIndex looks the index up by it in RDB$INDICES
// and the drop uses it too.
struct ShotIndex
{
    const char* name;
    const char* ddl;
};

// The indexes of the upgraded catalogue, made with the same DDL as the
// upgrade step makes them.
const ShotIndex kShotIndexes[] = {
    {"PHOTODIARY_SHOT_ASC",
     "CREATE ASCENDING INDEX PHOTODIARY_SHOT_ASC ON PHOTODIARY (SATUEIBI, TOUROKUID)"},
    {"PHOTODIARY_SHOT_DESC",
     "CREATE DESCENDING INDEX PHOTODIARY_SHOT_DESC ON PHOTODIARY (SATUEIBI, TOUROKUID)"},
};

// Opened by path as SYSDBA with no password given; each helper below opens and closes a connection
// of its own.
void openAsCreator(Database& db, const QString& path)
{
    db.setDatabaseName(path);
    db.setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA")});
    db.open();
}

// Binds each named parameter, runs the statement and returns column 0 of its first row, or a null
// QVariant when there is no row; the guard, set after execute, closes the statement on every way
// out, a throw from next or field included.
QVariant firstValue(Database& db, Transaction& tr, const QString& sql,
                    const QVariantMap& params = {})
{
    SqlStatement st(db, tr);
    st.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        st.setParam(it.key(), it.value());
    st.execute();
    const auto closing = qScopeGuard([&st] { st.close(); });
    return st.next() ? st.field(0) : QVariant();
}

// A null result becomes 0 through toInt, so it reads as no index.
bool hasIndex(Database& db, Transaction& tr, const char* name)
{
    return firstValue(db, tr,
                      QStringLiteral("select count(*) from RDB$INDICES "
                                     "where RDB$INDEX_NAME = :NAME"),
                      {{QStringLiteral("NAME"), QString::fromLatin1(name)}})
               .toInt() > 0;
}

// Gives the catalogue the shooting-order indexes, or takes them away; an
// index already as wanted is left alone. True when something changed.
bool setShotIndexes(const QString& path, bool wanted)
{
    Database db;
    openAsCreator(db, path);
    bool changed = false;
    for (const ShotIndex& index : kShotIndexes) {
        Transaction tr(db);
        // Each index has its own transaction, committed only when its DDL ran, so the second index
        // is made or dropped only after the first one's change is committed.
        if (hasIndex(db, tr, index.name) == wanted)
            continue;
        SqlStatement ddl(db, tr);
        ddl.setSql(wanted ? QString::fromLatin1(index.ddl)
                          : QStringLiteral("DROP INDEX ") + QString::fromLatin1(index.name));
        ddl.execute();
        tr.commit();
        changed = true;
    }
    db.close();
    return changed;
}

int versionOf(const QString& path)
{
    Database db;
    openAsCreator(db, path);
    const int version = CatalogueVersion::read(db);
    db.close();
    return version;
}

void ensureUpgradedCopy(const QString& plain, const QString& upgraded)
{
    const QString done = upgraded + QStringLiteral(".done");
    // Both the marker and the version are checked, so a marker next to a copy of an older version
    // still has the copy made again.
    if (QFile::exists(done) && versionOf(upgraded) == CatalogueVersion::kNewest)
        return;
    std::fprintf(stderr, "Copying %s to %s and upgrading it ...\n", qPrintable(plain),
                 qPrintable(upgraded));
    // The marker goes first: if the copy or the upgrade throws, no marker is left and the next
    // call starts again from the plain file.
    QFile::remove(done);
    QFile::remove(upgraded);
    if (!QFile::copy(plain, upgraded))
        throw std::runtime_error("cannot copy the catalogue to " + upgraded.toStdString());
    {
        Database db;
        openAsCreator(db, upgraded);
        CatalogueUpgrade::run(db);
        db.close();
    }
    // Written only once the upgrade ended; the file stays empty, since only its existence is
    // checked.
    QFile marker(done);
    if (!marker.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the marker file");
}

} // namespace

OpeningCatalogue OpeningCatalogue::ensure(const QString& folder, int records)
{
    OpeningCatalogue c;
    c.records = records;
    const QString stem = folder + QStringLiteral("/opening%1").arg(records);
    c.plain = LargeCatalogue::ensure(stem + QStringLiteral(".fdb"), PictureCatalogue::pictures(),
                                     records);
    // Should a new catalogue come with the indexes already, the plain one
    // loses them again, so that it stands for a catalogue made before.
    if (setShotIndexes(c.plain, false))
        std::fprintf(stderr, "note: the shooting-order indexes were dropped from %s\n",
                     qPrintable(c.plain));
    c.upgraded = stem + QStringLiteral("-upgraded.fdb");
    ensureUpgradedCopy(c.plain, c.upgraded);
    // Runs even when the copy already existed, so a copy that lacks either index gets it here;
    // whether anything changed is not needed.
    setShotIndexes(c.upgraded, true);

    Database db;
    openAsCreator(db, c.upgraded);
    Transaction tr(db);
    const int count = firstValue(db, tr, QStringLiteral("select count(*) from PHOTODIARY")).toInt();
    // A catalogue left from an earlier build with another count would make the titles and the
    // counter the runs expect wrong, so it stops here.
    if (count != records)
        throw std::runtime_error("the catalogue holds " + std::to_string(count) +
                                 " records; delete it to have it built again");
    // Ties on SATUEIBI are broken by TOUROKUID in both orders, so each query names one fixed
    // record, matching the counters N / N and 1 / N the runs wait for.
    c.newestTitle = firstValue(db, tr,
                               QStringLiteral("select first 1 TITLE from PHOTODIARY "
                                              "order by SATUEIBI desc, TOUROKUID desc"))
                        .toString();
    c.oldestTitle = firstValue(db, tr,
                               QStringLiteral("select first 1 TITLE from PHOTODIARY "
                                              "order by SATUEIBI, TOUROKUID"))
                        .toString();
    tr.commit();
    db.close();
    return c;
}
