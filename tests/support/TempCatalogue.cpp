/*
 * Builds a throwaway catalogue file inside a QTemporaryDir, optionally fills it with demo data,
 * and opens attachments to it with the program's connection parameters. The constructor creates
 * the file at the requested version before any open call. grantAll uses that stored version to
 * decide whether the bin's grants are issued.
 */
#include "tests/support/TempCatalogue.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"
#include "schema/DemoCatalogue.h"

#include <stdexcept>

TempCatalogue::TempCatalogue(bool demo, int version) : m_version(version)
{
    // Throwing here stops a test before the creator is handed a path inside a folder that does not
    // exist.
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.filePath(QStringLiteral("catalogue.fdb"));
    CatalogueCreator::create({m_path, QStringLiteral("SYSDBA"), QString()}, version);
    if (demo) {
        // The demo attachment is a local unique_ptr, so it is released at the end of this block,
        // before the constructor returns.
        auto db = open();
        DemoCatalogue::fill(*db);
    }
}

QStringList TempCatalogue::params(const QString& user)
{
    return {QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=") + user};
}

std::unique_ptr<Database> TempCatalogue::open(const QString& user) const
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(m_path);
    db->setParams(params(user));
    db->open();
    return db;
}

void TempCatalogue::grantAll(const QString& user) const
{
    auto db = open();
    Transaction tr(*db);
    // The name is upper-cased and double-quoted to match how the engine stores an unquoted user
    // name, so alice becomes "ALICE".
    const QString who = QStringLiteral("\"") + user.toUpper() + QStringLiteral("\"");
    for (const char* table : {"PHOTODIARY", "THEME", "SATUEISHA", "KEYWORD"}) {
        SqlStatement grant(*db, tr);
        grant.setSql(QStringLiteral("GRANT ALL ON %1 TO %2").arg(QLatin1String(table), who));
        grant.execute();
    }
    SqlStatement usage(*db, tr);
    usage.setSql(QStringLiteral("GRANT USAGE ON SEQUENCE GEN_PHOTODIARY_ID TO %1").arg(who));
    usage.execute();
    // The bin's table and procedures are granted only on catalogues at kPhotoBin or newer.
    if (m_version >= CatalogueVersion::kPhotoBin) {
        for (const QString& grant :
             {QStringLiteral("GRANT SELECT ON PHOTODIARY_BIN TO %1"),
              QStringLiteral("GRANT EXECUTE ON PROCEDURE PHOTODIARY_BIN_RESTORE TO %1"),
              QStringLiteral("GRANT EXECUTE ON PROCEDURE PHOTODIARY_BIN_REMOVE TO %1")}) {
            SqlStatement st(*db, tr);
            st.setSql(grant.arg(who));
            st.execute();
        }
    }
    // All the grants commit together after the last one has run.
    tr.commit();
}
