/*
 * Reads the record counts of the four catalogue tables and its version in one read-only
 * concurrency transaction, so all five numbers come from the same moment, and formats them for
 * reports.
 */
#include "backup/CatalogueCounts.h"

#include "catalogue/CatalogueVersion.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"

CatalogueCounts CatalogueCounts::read(Database& db)
{
    Transaction tr(db);
    tr.setParams({QStringLiteral("concurrency"), QStringLiteral("read")});
    tr.start();
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("select (select count(*) from PHOTODIARY), "
                             "(select count(*) from THEME), (select count(*) from SATUEISHA), "
                             "(select count(*) from KEYWORD) from RDB$DATABASE"));
    st.execute();
    CatalogueCounts counts;
    // RDB$DATABASE has one row, so each sub-select yields exactly one value; without a row the
    // counts stay at zero.
    if (st.next()) {
        counts.photos = st.field(0).toLongLong();
        counts.themes = st.field(1).toLongLong();
        counts.photographers = st.field(2).toLongLong();
        counts.keywords = st.field(3).toLongLong();
    }
    st.close();
    // The version is read in the same transaction, so it matches the counts.
    counts.version = CatalogueVersion::read(db, tr);
    tr.commit();
    return counts;
}

QString CatalogueCounts::describe() const
{
    return QStringLiteral("photos (PHOTODIARY) %1, themes (THEME) %2, photographers (SATUEISHA) "
                          "%3, keywords (KEYWORD) %4; catalogue version %5")
        .arg(photos)
        .arg(themes)
        .arg(photographers)
        .arg(keywords)
        .arg(version);
}
