#include "catalogue/CatalogueVersion.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueUpgrade.h"
#include "tests/support/TempCatalogue.h"

#include <QDateTime>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

using Rows = std::set<QStringList>;

// Every row of a select, each column as text; in a transaction of its own.
Rows rows(Database& db, const QString& sql)
{
    Transaction tr(db);
    SqlStatement st(db, tr);
    st.setSql(sql);
    st.execute();
    Rows result;
    while (st.next()) {
        QStringList row;
        for (int i = 0; i < st.fieldCount(); ++i)
            row << st.field(i).toString().trimmed();
        result.insert(row);
    }
    st.close();
    tr.commit();
    return result;
}

Rows rows(const TempCatalogue& catalogue, const QString& sql)
{
    return rows(*catalogue.open(), sql);
}

int version(const TempCatalogue& catalogue, const QString& user = QStringLiteral("SYSDBA"))
{
    return CatalogueVersion::read(*catalogue.open(user));
}

// The photo records as they are stored, pictures and notes included.
const QString kPhotos =
    QStringLiteral("select TOUROKUID, SATUEIBI, TITLE, REGISTRANT, THEME, KEYWORD, SATUEISHA, "
                   "cast(SATUEIYOUSI as varchar(2000)), hash(GAZOU) from PHOTODIARY");
// The rights given on the catalogue, by whom to whom.
const QString kPrivileges = QStringLiteral(
    "select RDB$USER, RDB$GRANTOR, RDB$PRIVILEGE, RDB$GRANT_OPTION, RDB$RELATION_NAME, "
    "RDB$FIELD_NAME, RDB$USER_TYPE, RDB$OBJECT_TYPE from RDB$USER_PRIVILEGES "
    "where RDB$RELATION_NAME not starting with 'RDB$' and RDB$RELATION_NAME not starting with "
    "'MON$' and RDB$RELATION_NAME not starting with 'SEC$'");
// The fields of the upgrade's indexes in their order, and whether descending.
const QString kShotIndexes =
    QStringLiteral("select trim(i.RDB$INDEX_NAME), trim(i.RDB$RELATION_NAME), "
                   "coalesce(i.RDB$INDEX_TYPE, 0), s.RDB$FIELD_POSITION, trim(s.RDB$FIELD_NAME) "
                   "from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = "
                   "i.RDB$INDEX_NAME where i.RDB$INDEX_NAME starting with 'PHOTODIARY_SHOT_'");

const Rows kExpectedShotIndexes{
    {"PHOTODIARY_SHOT_ASC", "PHOTODIARY", "0", "0", "SATUEIBI"},
    {"PHOTODIARY_SHOT_ASC", "PHOTODIARY", "0", "1", "TOUROKUID"},
    {"PHOTODIARY_SHOT_DESC", "PHOTODIARY", "1", "0", "SATUEIBI"},
    {"PHOTODIARY_SHOT_DESC", "PHOTODIARY", "1", "1", "TOUROKUID"},
};

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The built luxnote-catalogue, on a catalogue that nothing else has open.
ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(LUXNOTE_CATALOGUE_TOOL), arguments);
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        ADD_FAILURE() << "luxnote-catalogue did not finish";
        return {};
    }
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    return {tool.exitCode(), QString::fromUtf8(tool.readAllStandardOutput()),
            QString::fromUtf8(tool.readAllStandardError())};
}

TEST(CatalogueUpgrade, StepsGoUpOneVersionAtATimeToTheNewest)
{
    const auto& steps = CatalogueUpgrade::steps();
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].version, CatalogueVersion::kFirst + 1 + static_cast<int>(i));
        EXPECT_FALSE(steps[i].statements.isEmpty());
        EXPECT_FALSE(QString::fromUtf8(steps[i].summary).isEmpty());
    }
    EXPECT_EQ(steps.back().version, CatalogueVersion::kNewest);
}

// A catalogue of the first schema, in use by a member, taken to the newest
// version by the tool: its records and rights stay, the indexes come, and a
// second run has nothing to do.
TEST(CatalogueUpgrade, TheToolUpgradesAFirstVersionCatalogueOnceKeepingRecordsAndRights)
{
    TempCatalogue catalogue(true, CatalogueVersion::kFirst);
    catalogue.grantAll(QStringLiteral("sato"));
    {
        auto sato = catalogue.open(QStringLiteral("SATO"));
        Transaction tr(*sato);
        SqlStatement insert(*sato, tr);
        insert.setSql(
            QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE, REGISTRANT) "
                           "values (GEN_ID(GEN_PHOTODIARY_ID, 1), :SHOT, 'sato の写真', 'SATO')"));
        insert.setParam(QStringLiteral("SHOT"), QDateTime(QDate(2024, 5, 3), QTime(6, 0)));
        insert.execute();
        tr.commit();
    }
    const Rows photos = rows(catalogue, kPhotos);
    const Rows privileges = rows(catalogue, kPrivileges);
    ASSERT_EQ(photos.size(), 21u);
    ASSERT_TRUE(std::any_of(privileges.begin(), privileges.end(),
                            [](const QStringList& row) { return row[0] == "SATO"; }));
    EXPECT_EQ(version(catalogue), CatalogueVersion::kFirst);
    EXPECT_FALSE(CatalogueVersion::hasTable(*catalogue.open()));
    EXPECT_TRUE(rows(catalogue, kShotIndexes).empty());

    const ToolRun first = runTool({QStringLiteral("--upgrade"), catalogue.path()});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(QStringLiteral("version 1 → 2: "))) << first.out.toStdString();
    EXPECT_EQ(first.out.count(QStringLiteral(" → ")), CatalogueVersion::kNewest - 1);

    EXPECT_EQ(version(catalogue), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(catalogue, kShotIndexes), kExpectedShotIndexes);
    EXPECT_EQ(rows(catalogue, kPhotos), photos);
    // The rights before are all there; what is new concerns the version table.
    const Rows after = rows(catalogue, kPrivileges);
    for (const QStringList& row : privileges)
        EXPECT_TRUE(after.count(row)) << row.join(u' ').toStdString();
    for (const QStringList& row : after) {
        const bool kept = privileges.count(row) > 0;
        EXPECT_TRUE(kept || row[4] == QLatin1String(CatalogueVersion::kTable))
            << row.join(u' ').toStdString();
    }
    // Every member reads the version; the member's rights still work.
    EXPECT_EQ(version(catalogue, QStringLiteral("SATO")), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(*catalogue.open(QStringLiteral("SATO")), kPhotos), photos);

    const ToolRun second = runTool({QStringLiteral("--upgrade"), catalogue.path()});
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("nothing to do"))) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral(" → "))) << second.out.toStdString();
    EXPECT_EQ(rows(catalogue, QStringLiteral("select VERSION from CATALOGUE_VERSION")),
              (Rows{{QString::number(CatalogueVersion::kNewest)}}));
}

TEST(CatalogueUpgrade, TheToolRefusesANewerCatalogueAndLeavesItAsItIs)
{
    TempCatalogue catalogue;
    const int newer = CatalogueVersion::kNewest + 1;
    {
        auto db = catalogue.open();
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral("update CATALOGUE_VERSION set VERSION = :V"));
        st.setParam(QStringLiteral("V"), newer);
        st.execute();
        tr.commit();
    }
    const ToolRun run = runTool({QStringLiteral("--upgrade"), catalogue.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("newer"))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral(" → "))) << run.out.toStdString();
    EXPECT_EQ(rows(catalogue, QStringLiteral("select VERSION from CATALOGUE_VERSION")),
              (Rows{{QString::number(newer)}}));
}

TEST(CatalogueUpgrade, TheToolFailsOnAMissingCatalogue)
{
    TempCatalogue catalogue;
    const ToolRun run =
        runTool({QStringLiteral("--upgrade"), catalogue.path() + QStringLiteral(".missing")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("luxnote-catalogue: "))) << run.err.toStdString();
}

// A member's transaction that has changed photos holds off the indexes (a
// lock conflict, at once). The version table is committed before the first
// step, so the catalogue stays at the first version with an empty version
// table, and the next run, once the member's work has ended, goes on from
// there.
TEST(CatalogueUpgrade, AStepRefusedWhileAMemberWritesLeavesTheFirstVersionAndRunsLater)
{
    TempCatalogue catalogue(true, CatalogueVersion::kFirst);
    auto member = catalogue.open();
    Transaction work(*member);
    work.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                    QStringLiteral("nowait")});
    SqlStatement edit(*member, work);
    edit.setSql(QStringLiteral("update PHOTODIARY set TITLE = '修正' where TOUROKUID = 1"));
    edit.execute();
    work.commitRetaining();

    auto admin = catalogue.open();
    try {
        CatalogueUpgrade::run(*admin);
        ADD_FAILURE() << "the upgrade ran under a member's changes";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Conflict) << e.what();
    }
    EXPECT_TRUE(CatalogueVersion::hasTable(*admin));
    EXPECT_EQ(CatalogueVersion::read(*admin), CatalogueVersion::kFirst);
    EXPECT_TRUE(rows(*admin, kShotIndexes).empty());

    work.commit();
    std::vector<int> applied;
    const int reached =
        CatalogueUpgrade::run(*admin, [&applied](const CatalogueUpgrade::Step& step) {
            applied.push_back(step.version);
        });
    EXPECT_EQ(reached, CatalogueVersion::kNewest);
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.front(), CatalogueVersion::kFirst + 1);
    EXPECT_EQ(CatalogueVersion::read(*member), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(*admin, kShotIndexes), kExpectedShotIndexes);
}

TEST(CatalogueUpgrade, ANewCatalogueIsAtTheNewestVersion)
{
    TempCatalogue catalogue;
    auto db = catalogue.open();
    EXPECT_EQ(CatalogueVersion::read(*db), CatalogueVersion::kNewest);
    EXPECT_EQ(rows(*db, kShotIndexes), kExpectedShotIndexes);
    EXPECT_EQ(CatalogueUpgrade::run(*db), CatalogueVersion::kNewest);
}

} // namespace
