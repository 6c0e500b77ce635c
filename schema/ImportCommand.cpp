/*
 * Runs the folder import from the command line. Options and paths are checked first and folders
 * are expanded into their files. FolderImport then works through the list while a local event loop
 * waits for its finished signal, and its progress signals draw lines on the standard error. The
 * CSV report goes out whatever happened, and the exit status separates all imported, some refused,
 * a wrong command line and a failed run.
 */
#include "schema/ImportCommand.h"

#include "backup/CatalogueLogin.h"
#include "data/Database.h"
#include "importing/FolderImport.h"
#include "importing/FolderScan.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <unistd.h>

namespace ImportCommand {

namespace {

// Every command-line error goes out through here, with the same pointer to --help and the
// usage-error status.
int usageError(const QString& text)
{
    std::fprintf(stderr, "luxnote-catalogue import: %s\nSee luxnote-catalogue import --help.\n",
                 qPrintable(text));
    return kUsageError;
}

// Negative seconds mean no estimate and give an empty text. Under a minute shows seconds;
// otherwise minutes are rounded up, so 61 s and 120 s both give 2 min.
QString minutesText(int seconds)
{
    if (seconds < 0)
        return {};
    if (seconds < 60)
        return QStringLiteral("about %1 s left").arg(seconds);
    return QStringLiteral("about %1 min left").arg((seconds + 59) / 60);
}

} // namespace

QString help()
{
    return QStringLiteral(
        "Usage: luxnote-catalogue import [options] DATABASE PATH...\n"
        "\n"
        "Imports every JPEG file of the folders and files given, in the order of their\n"
        "shooting dates, as Luxnote's \"フォルダから読み込む\" does: pictures are decoded\n"
        "and reduced on both cores, each photo is committed as it is stored, and a file\n"
        "whose bytes the catalogue has already (by SHA-256) is passed over, so a run\n"
        "stopped anywhere is completed by running it again.\n"
        "\n"
        "Options:\n"
        "  --theme T           theme of the new records\n"
        "  --keyword K         keyword of the new records\n"
        "  --photographer P    photographer of the new records\n"
        "  --place S           place of the new records\n"
        "  --width N           reduce pictures wider than N pixels (default 1024)\n"
        "  --keep-size         keep each picture's own size (turned upright)\n"
        "  --skip-similar      do not import a photo whose picture is near a stored one\n"
        "                      (default: import it and list it as 似た写真あり)\n"
        "  --recursive         also import the subfolders of each folder\n"
        "  --report FILE       write the report (CSV, UTF-8 with BOM) to FILE instead of\n"
        "                      standard output\n"
        "  --user NAME         user name (default SYSDBA); the password for a server\n"
        "                      is read from the ISC_PASSWORD environment variable\n"
        "\n"
        "Progress goes to standard error, on one line on a terminal.\n"
        "\n"
        "Exit status:\n"
        "  0  every file was imported or passed over as already stored\n"
        "  1  some files could not be imported (not a JPEG, broken, too large, unreadable)\n"
        "  2  the command line is wrong\n"
        "  3  the catalogue could not be opened or written; the run ended early\n");
}

int run(const QStringList& arguments)
{
    QCommandLineParser parser;
    // With this mode -theme is read as --theme rather than as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const auto valueOption = [&parser](const char* name, const char* description,
                                       const char* valueName) {
        parser.addOption({QString::fromLatin1(name), QString::fromLatin1(description),
                          QString::fromLatin1(valueName)});
    };
    valueOption("theme", "Theme of the new records.", "T");
    valueOption("keyword", "Keyword of the new records.", "K");
    valueOption("photographer", "Photographer of the new records.", "P");
    valueOption("place", "Place of the new records.", "S");
    valueOption("width", "Reduce to this width.", "N");
    valueOption("report", "Write the report to this file.", "FILE");
    valueOption("user", "User name.", "NAME");
    parser.addOption({QStringLiteral("keep-size"), QStringLiteral("Keep the pictures' size.")});
    parser.addOption({QStringLiteral("skip-similar"), QStringLiteral("Skip similar photos.")});
    parser.addOption({QStringLiteral("recursive"), QStringLiteral("Import subfolders too.")});
    // Help is an ordinary option here, so --help prints help().
    parser.addOption({QStringLiteral("help"), QStringLiteral("This text.")});
    // The parser takes the first element as the program's name, so "import" is put before the
    // arguments.
    if (!parser.parse(QStringList{QStringLiteral("import")} + arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(help()), stdout);
        return kAllImported;
    }
    const QStringList args = parser.positionalArguments();
    // The first positional argument is the database, and the rest must hold at least one path.
    if (args.size() < 2)
        return usageError(QStringLiteral("Name a DATABASE and at least one folder or file."));

    ImportValues values;
    values.theme = parser.value(QStringLiteral("theme"));
    values.keyword = parser.value(QStringLiteral("keyword"));
    values.photographer = parser.value(QStringLiteral("photographer"));
    values.place = parser.value(QStringLiteral("place"));
    // Each text value is limited to 80 QString characters, checked before anything is opened.
    for (const QString* text :
         {&values.theme, &values.keyword, &values.photographer, &values.place})
        if (text->size() > 80)
            return usageError(QStringLiteral("A value may have at most 80 characters."));
    // Both flags invert, so by default pictures are reduced and similar photos are imported.
    values.resize = !parser.isSet(QStringLiteral("keep-size"));
    values.importSimilar = !parser.isSet(QStringLiteral("skip-similar"));
    if (parser.isSet(QStringLiteral("width"))) {
        bool ok = false;
        values.destWidth = parser.value(QStringLiteral("width")).toInt(&ok);
        // Only a whole number from 1 to 20000 is taken; without --width, destWidth keeps the
        // default of ImportValues.
        if (!ok || values.destWidth < 1 || values.destWidth > 20000)
            return usageError(QStringLiteral("--width takes a number of pixels (1 to 20000)."));
    }
    QStringList files;
    // Paths are resolved in order. A path that is neither a folder nor a file stops the command
    // before the catalogue is opened, so nothing is imported.
    for (const QString& path : args.mid(1)) {
        const QFileInfo info(path);
        if (info.isDir())
            files << FolderScan::files(info.absoluteFilePath(),
                                       parser.isSet(QStringLiteral("recursive")));
        else if (info.isFile())
            files << info.absoluteFilePath();
        else
            return usageError(QStringLiteral("No such folder or file: %1").arg(path));
    }

    CatalogueLogin login;
    login.database = args.constFirst();
    if (parser.isSet(QStringLiteral("user")))
        login.user = parser.value(QStringLiteral("user"));
    // An unset variable gives an empty password.
    login.password = qEnvironmentVariable("ISC_PASSWORD");
    ImportReport report;
    QString failure;
    // Stays true unless the import says it does not check copies, so a run that failed to open
    // prints no note about versions.
    bool checked = true;
    try {
        Database db;
        db.setDatabaseName(login.database);
        db.setParams(login.params());
        db.open();
        FolderImport import(db, values);
        const bool terminal = ::isatty(STDERR_FILENO) != 0;
        QElapsedTimer shown;
        shown.start();
        QObject::connect(&import, &FolderImport::progressed, [&](const FolderImport::Step& step) {
            // A log gets a line a file; a terminal one line, redrawn.
            if (terminal && step.done < step.total && shown.elapsed() < 200)
                return;
            shown.restart();
            std::fprintf(stderr, "%s%d / %d  %s  %s%s", terminal ? "\r\033[K" : "", step.done,
                         step.total, qPrintable(QFileInfo(step.path).fileName()),
                         qPrintable(minutesText(step.secondsLeft)), terminal ? "" : "\n");
            std::fflush(stderr);
        });
        // The loop returns when the import emits finished.
        QEventLoop loop;
        QObject::connect(&import, &FolderImport::finished, &loop, &QEventLoop::quit);
        import.start(files);
        // Entered only while the import still runs; if start has already finished, the loop would
        // wait for a signal that has passed.
        if (import.isRunning())
            loop.exec();
        // Ends the redrawn progress line so later output starts on a line of its own.
        if (terminal)
            std::fputc('\n', stderr);
        report = import.report();
        failure = import.failure();
        checked = import.checksCopies();
        db.close();
    } catch (const std::exception& e) {
        // The run ends early but the report is still written, empty if the exception came before
        // it was taken.
        failure = QString::fromUtf8(e.what());
    }

    const QByteArray csv = report.toCsv();
    if (parser.isSet(QStringLiteral("report"))) {
        // QSaveFile writes to a temporary file and replaces FILE only on commit, so a failed write
        // leaves any earlier report in place. The status is then kFailed, and no summary is
        // printed.
        QSaveFile out(parser.value(QStringLiteral("report")));
        if (!out.open(QIODevice::WriteOnly) || out.write(csv) < 0 || !out.commit()) {
            std::fprintf(stderr, "luxnote-catalogue import: cannot write %s: %s\n",
                         qPrintable(out.fileName()), qPrintable(out.errorString()));
            return kFailed;
        }
    } else {
        // Without --report the CSV bytes go to the standard output unchanged, while progress and
        // summary go to the standard error, so the two can be redirected apart.
        std::fwrite(csv.constData(), 1, std::size_t(csv.size()), stdout);
        std::fflush(stdout);
    }
    std::fprintf(stderr, "%s\n", qPrintable(report.summary()));
    if (!checked)
        std::fprintf(stderr, "The catalogue is of an older version: files were not checked "
                             "for copies (run --upgrade).\n");
    // A failure outranks refused files, since the run may have stopped early.
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "luxnote-catalogue import: %s\n", qPrintable(failure));
        return kFailed;
    }
    // A file passed over as already stored counts as success here.
    return report.allImportedOrDuplicate() ? kAllImported : kSomeRefused;
}

} // namespace ImportCommand
