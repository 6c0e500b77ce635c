// luxnote-catalogue: creates a catalogue database, optionally with demo data,
// or brings an older catalogue to the newest version.
//
//   luxnote-catalogue [--demo] [--user NAME] [--register] DATABASE
//   luxnote-catalogue --upgrade [--user NAME] DATABASE
//
// A new catalogue has the newest version. --register stores DATABASE as
// Luxnote's catalogue in the user's settings, but only when no catalogue is
// stored there yet.
// --upgrade applies the upgrade steps the catalogue lacks, each in a
// transaction of its own, and prints each one, or that nothing was to do. A
// catalogue newer than the tool knows is left untouched (exit status 1).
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
#include "schema/CatalogueUpgrade.h"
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

// Prints what it does; throws on failure, a newer catalogue included.
static void upgradeCatalogue(const CatalogueCreator::Target& target)
{
    Database db;
    db.setDatabaseName(target.database);
    db.setParams(CatalogueCreator::connectionParams(target));
    db.open();
    const int before = CatalogueVersion::read(db);
    const int after = CatalogueUpgrade::run(db, [](const CatalogueUpgrade::Step& step) {
        std::printf("version %d → %d: %s\n", step.version - 1, step.version, step.summary);
        std::fflush(stdout);
    });
    db.close();
    if (after == before)
        std::printf("%s is at the newest version (%d); nothing to do\n",
                    qPrintable(target.database), after);
    else
        std::printf("Upgraded %s to version %d\n", qPrintable(target.database), after);
}

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates a Luxnote catalogue database, or upgrades an older one."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Fill it with demo records.")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("User name (default SYSDBA)."),
                      QStringLiteral("name"), QStringLiteral("SYSDBA")});
    parser.addOption({QStringLiteral("register"),
                      QStringLiteral("Make it Luxnote's catalogue unless one is set already.")});
    parser.addOption({QStringLiteral("upgrade"),
                      QStringLiteral("Bring an existing catalogue to the newest version.")});
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("Local path or host[/port]:path."));
    parser.process(app);
    const bool upgrade = parser.isSet(QStringLiteral("upgrade"));
    if (parser.positionalArguments().size() != 1 ||
        (upgrade &&
         (parser.isSet(QStringLiteral("demo")) || parser.isSet(QStringLiteral("register")))))
        parser.showHelp(2);

    CatalogueCreator::Target target;
    target.database = parser.positionalArguments().constFirst();
    target.user = parser.value(QStringLiteral("user"));
    target.password = qEnvironmentVariable("ISC_PASSWORD");
    if (upgrade) {
        try {
            upgradeCatalogue(target);
        } catch (const DatabaseError& e) {
            std::fprintf(stderr, "luxnote-catalogue: %s\n", e.what());
            // The steps done so far stay; a run later goes on from there.
            if (e.category() == DatabaseError::Category::Conflict)
                std::fprintf(stderr, "Someone is changing photos: run the upgrade again once "
                                     "nobody is (an idle Luxnote lets go after five quiet "
                                     "minutes).\n");
            return 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "luxnote-catalogue: %s\n", e.what());
            return 1;
        }
        return 0;
    }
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
