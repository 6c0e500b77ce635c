// luxnote-catalogue: creates a catalogue database, optionally with demo data,
// or brings an older catalogue to the newest version.
//
//   luxnote-catalogue [--demo] [--user NAME] [--register] DATABASE
//   luxnote-catalogue --upgrade [--user NAME] DATABASE
//   luxnote-catalogue --backup [--user NAME] DATABASE FILE|FOLDER
//   luxnote-catalogue --restore [--replace] [--user NAME] FILE DATABASE
//   luxnote-catalogue --verify [--user NAME] FILE DATABASE
//   luxnote-catalogue --check [--user NAME] DATABASE
//   luxnote-catalogue --fingerprints [--user NAME] DATABASE
//   luxnote-catalogue --prune [--user NAME] DATABASE
//   luxnote-catalogue import [options] DATABASE PATH...
//
// A new catalogue has the newest version. --register stores DATABASE as
// Luxnote's catalogue in the user's settings, but only when no catalogue is
// stored there yet.
// --upgrade applies the upgrade steps the catalogue lacks, each in a
// transaction of its own, and prints each one, or that nothing was to do. A
// catalogue newer than the tool knows is left untouched (exit status 1).
// --backup writes an online backup while members keep working, reads it back
// through a restore into a scratch database beside the catalogue, and only
// then puts it in place with its SHA-256 digest beside it (FILE.sha256); a
// folder gets a file named after the catalogue and the time. Exit status 0
// only for a backup written and read back whole.
// --restore checks the file against its digest, restores it into a new
// database (over an existing one only with --replace, and only while nobody
// is attached), then checks it and prints its record counts.
// --verify does the reading back of --backup for an existing backup file,
// beside DATABASE (whose server restores it), and leaves nothing behind.
// --check runs the engine's online validation and the catalogue's own
// checks; exit status 1 when anything is wrong.
// --fingerprints makes the picture fingerprint of every photo that lacks one,
// on both cores, with its progress; it can be stopped and run again.
// --prune removes bin records and change log entries older than the days the
// catalogue keeps them (set by SYSDBA in Luxnote's settings), in committed
// batches with their progress; exit status 1 when it fails or is refused.
// import brings the JPEG files of folders and files into the catalogue, as
// Luxnote's folder import does (see ImportCommand.h for its exit statuses).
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
#include "programinfo/ProgramCommandLine.h"
#include "programinfo/ProgramInfo.h"
#include "schema/BackupCommands.h"
#include "schema/CatalogueCreator.h"
#include "schema/CatalogueUpgrade.h"
#include "schema/DemoCatalogue.h"
#include "schema/FingerprintCommand.h"
#include "schema/ImportCommand.h"
#include "schema/PruneCommand.h"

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
    ProgramInfo::useUsableEngineLockFolder();
    if (const QStringList all = app.arguments();
        all.size() > 1 && all.at(1) == QLatin1String("import"))
        return ImportCommand::run(all.mid(2));
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QString program = QStringLiteral("luxnote-catalogue");
    parser.setApplicationDescription(QStringLiteral(
        "Creates a Luxnote catalogue database, upgrades an older one, or backs up, restores or "
        "checks one.\n"
        "\n"
        "Commands:\n"
        "  luxnote-catalogue [--demo] [--user NAME] [--register] DATABASE\n"
        "      create a new catalogue at the newest version\n"
        "  luxnote-catalogue --upgrade [--user NAME] DATABASE\n"
        "      apply the upgrade steps the catalogue lacks\n"
        "  luxnote-catalogue --backup [--user NAME] DATABASE FILE|FOLDER\n"
        "      write an online backup and read it back before keeping it\n"
        "  luxnote-catalogue --restore [--replace] [--user NAME] FILE DATABASE\n"
        "      restore a checked backup into a new database\n"
        "  luxnote-catalogue --verify [--user NAME] FILE DATABASE\n"
        "      read an existing backup back beside DATABASE\n"
        "  luxnote-catalogue --check [--user NAME] DATABASE\n"
        "      validate the database and the catalogue's rules\n"
        "  luxnote-catalogue --fingerprints [--user NAME] DATABASE\n"
        "      make the picture fingerprints the catalogue lacks\n"
        "  luxnote-catalogue --prune [--user NAME] DATABASE\n"
        "      remove bin records and change log entries older than the kept days\n"
        "      (SYSDBA only; exit status 0 done, 1 failed or refused, 2 usage)\n"
        "  luxnote-catalogue import [options] DATABASE PATH...\n"
        "      import the JPEG files of folders and files (see import --help; exit status\n"
        "      0: all imported or already stored, 1: some refused, 2: usage, 3: failed)\n"
        "\n"
        "The password for a server is read from the ISC_PASSWORD environment variable."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Fill it with demo records.")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("User name (default SYSDBA)."),
                      QStringLiteral("name"), QStringLiteral("SYSDBA")});
    parser.addOption({QStringLiteral("register"),
                      QStringLiteral("Make it Luxnote's catalogue unless one is set already.")});
    parser.addOption({QStringLiteral("upgrade"),
                      QStringLiteral("Bring an existing catalogue to the newest version.")});
    parser.addOption({QStringLiteral("backup"),
                      QStringLiteral("Back up DATABASE to FILE (or a new file in a folder), "
                                     "verified.")});
    parser.addOption({QStringLiteral("restore"),
                      QStringLiteral("Restore FILE into a new DATABASE, then check it.")});
    parser.addOption({QStringLiteral("replace"),
                      QStringLiteral("With --restore: replace an existing DATABASE nobody "
                                     "uses.")});
    parser.addOption({QStringLiteral("verify"),
                      QStringLiteral("Read FILE back through a scratch restore beside DATABASE.")});
    parser.addOption({QStringLiteral("check"),
                      QStringLiteral("Validate DATABASE and check the catalogue's rules.")});
    parser.addOption({QStringLiteral("fingerprints"),
                      QStringLiteral("Make the picture fingerprints DATABASE lacks.")});
    parser.addOption({QStringLiteral("prune"),
                      QStringLiteral("Remove bin records and change log entries older than the "
                                     "catalogue keeps them.")});
    parser.addPositionalArgument(QStringLiteral("database"),
                                 QStringLiteral("Local path or host[/port]:path."));
    const auto usageError = [&program](const QString& error) {
        ProgramCommandLine line;
        line.action = ProgramCommandLine::Action::UsageError;
        line.text = ProgramCommandLine::usageErrorText(program, error);
        line.print();
        return line.exitStatus();
    };
    if (!parser.parse(app.arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(ProgramCommandLine::helpText(
                       parser, program + QStringLiteral(" [options] database"))),
                   stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fputs(qPrintable(ProgramCommandLine::versionText(program)), stdout);
        return 0;
    }
    const bool upgrade = parser.isSet(QStringLiteral("upgrade"));
    const bool backup = parser.isSet(QStringLiteral("backup"));
    const bool restore = parser.isSet(QStringLiteral("restore"));
    const bool verify = parser.isSet(QStringLiteral("verify"));
    const bool check = parser.isSet(QStringLiteral("check"));
    const bool fingerprints = parser.isSet(QStringLiteral("fingerprints"));
    const bool prune = parser.isSet(QStringLiteral("prune"));
    const QStringList args = parser.positionalArguments();
    const int commands = int(upgrade) + int(backup) + int(restore) + int(verify) + int(check) +
                         int(fingerprints) + int(prune);
    const bool creating = commands == 0;
    if (commands > 1)
        return usageError(QStringLiteral("Give one command at a time."));
    if (const qsizetype wanted = (backup || restore || verify) ? 2 : 1; args.size() != wanted)
        return usageError(wanted == 1 ? QStringLiteral("Name one DATABASE.")
                                      : QStringLiteral("Name a FILE and a DATABASE (see --help)."));
    if (!creating &&
        (parser.isSet(QStringLiteral("demo")) || parser.isSet(QStringLiteral("register"))))
        return usageError(QStringLiteral("--demo and --register go with creating a catalogue."));
    if (parser.isSet(QStringLiteral("replace")) && !restore)
        return usageError(QStringLiteral("--replace goes with --restore."));

    CatalogueCreator::Target target;
    target.database = (restore || verify) ? args.at(1) : args.constFirst();
    target.user = parser.value(QStringLiteral("user"));
    target.password = qEnvironmentVariable("ISC_PASSWORD");
    const CatalogueLogin login{target.database, target.user, target.password};
    if (backup)
        return BackupCommands::backup(login, args.at(1));
    if (restore)
        return BackupCommands::restore(args.constFirst(), login,
                                       parser.isSet(QStringLiteral("replace")));
    if (verify)
        return BackupCommands::verify(args.constFirst(), login);
    if (check)
        return BackupCommands::check(login);
    if (fingerprints)
        return FingerprintCommand::run(login);
    if (prune)
        return PruneCommand::run(login);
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
