// luxnote-catalogue: creates a catalogue database, optionally with demo data.
//
//   luxnote-catalogue [--demo] [--user NAME] [--register] DATABASE
//
// --register stores DATABASE as Luxnote's catalogue in the user's settings,
// but only when no catalogue is stored there yet.
// DATABASE is a local path (embedded engine) or a connection string such as
// "localhost:/var/lib/firebird/3.0/data/LuxnoteV3/MilfolioV3.fdb". The
// password for a server is read from the ISC_PASSWORD environment variable,
// so it never shows in the process list.

#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "schema/CatalogueCreator.h"
#include "schema/DemoCatalogue.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

static void registerCatalogue(const QString& database)
{
    SettingsStore store(QStringLiteral("Luxnote"));
    auto session = store.open();
    const SettingsKey key = SettingsKeys::databaseName();
    if (session->text(key.section, key.name).has_value())
        return;
    session->writeString(key, database);
    session->close();
    std::printf("Luxnote will open %s\n", qPrintable(database));
}

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Creates a Luxnote catalogue database."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Fill it with demo records.")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("User name (default SYSDBA)."),
                      QStringLiteral("name"), QStringLiteral("SYSDBA")});
    parser.addOption({QStringLiteral("register"),
                      QStringLiteral("Make it Luxnote's catalogue unless one is set already.")});
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("Local path or host[/port]:path."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    CatalogueCreator::Target target;
    target.database = parser.positionalArguments().constFirst();
    target.user = parser.value(QStringLiteral("user"));
    target.password = qEnvironmentVariable("ISC_PASSWORD");
    try {
        CatalogueCreator::create(target);
        if (parser.isSet(QStringLiteral("demo"))) {
            Database db;
            db.setDatabaseName(target.database);
            db.setParams(CatalogueCreator::connectionParams(target));
            db.open();
            DemoCatalogue::fill(db);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "luxnote-catalogue: %s\n", e.what());
        return 1;
    }
    std::printf("Created %s\n", qPrintable(target.database));
    if (parser.isSet(QStringLiteral("register")))
        registerCatalogue(target.database);
    return 0;
}
