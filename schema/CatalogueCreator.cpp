/*
 * Builds a new catalogue in three stages. First the database file is made with its creation-only
 * settings, then the first schema is split out of the compiled-in catalogue.sql resource and
 * committed in one transaction, and finally the upgrade steps run up to the version asked for.
 * connectionParams supplies the login for both the creation and the later attachment.
 */
#include "schema/CatalogueCreator.h"

#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueUpgrade.h"

#include <QFile>
#include <QRegularExpression>

// Q_INIT_RESOURCE is called from this plain function at global scope, as the macro cannot be used
// inside a namespace.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

QStringList CatalogueCreator::schemaStatements()
{
    initSchemaResource();
    QFile file(QStringLiteral(":/schema/catalogue.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("The catalogue schema resource is missing");
    QStringList statements;
    QString current;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Blank lines and whole-line -- comments are dropped, and the other lines gather until one
    // ends with a semicolon, which closes the statement and is cut off. For example, "CREATE TABLE
    // T (", " X INT", ");" gives "CREATE TABLE T (\n X INT\n)". Text after the last semicolon is
    // never returned.
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    return statements;
}

QStringList CatalogueCreator::connectionParams(const Target& target)
{
    QStringList params{QStringLiteral("user_name=") + target.user, QStringLiteral("lc_ctype=UTF8")};
    if (!target.password.isEmpty())
        params << QStringLiteral("password=") + target.password;
    return params;
}

void CatalogueCreator::create(const Target& target, int version)
{
    QStringList params = connectionParams(target);
    // These settings apply only when the database is made; the attachment below uses the plain
    // login.
    params << QStringLiteral("set_db_charset=UTF8") << QStringLiteral("page_size=8192")
           << QStringLiteral("sql_dialect=3");
    Database::create(target.database, params);

    Database db;
    db.setDatabaseName(target.database);
    db.setParams(connectionParams(target));
    db.open();
    Transaction tr(db);
    for (const QString& ddl : schemaStatements()) {
        SqlStatement st(db, tr);
        st.setSql(ddl);
        st.execute();
    }
    tr.commit();
    // Runs with no callback, and when asked for the first version no step is applied.
    CatalogueUpgrade::run(db, {}, version);
    db.close();
}
