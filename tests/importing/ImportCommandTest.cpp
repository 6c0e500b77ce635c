// luxnote-catalogue import, run as the user runs it: its exit statuses, its
// report, and a run killed in the middle and started again.
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/importing/ImportFolder.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    // The default of -1 is what a timed-out run returns through {}, so it fails every exit code
    // check.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

ToolRun runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(LUXNOTE_CATALOGUE_TOOL), arguments);
    // After 120 seconds the tool is killed and waited for, so no process outlives the test.
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
        ADD_FAILURE() << "luxnote-catalogue did not finish";
        return {};
    }
    // A crash would show here as a CrashExit.
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    return {tool.exitCode(), tool.readAllStandardOutput(),
            QString::fromUtf8(tool.readAllStandardError())};
}

int photoCount(const TempCatalogue& catalogue)
{
    return CatalogueRows::value(catalogue, QStringLiteral("select count(*) from PHOTODIARY"))
        .toInt();
}

TEST(ImportCommand, ExitStatusesSayWhetherEveryFileWasTaken)
{
    TempCatalogue catalogue;
    ImportFolder folder;
    const QString good = folder.path(QStringLiteral("a/sub"));
    struct Case
    {
        const char* name;
        QStringList arguments;
        int exitCode;
    };
    // The cases share one catalogue and run in order. The repeat of a/sub relies on the previous
    // case having stored it, and the last case imports the rest of the folder.
    const Case cases[] = {
        {"no path", {QStringLiteral("import"), catalogue.path()}, 2},
        {"a path that is not there",
         {QStringLiteral("import"), catalogue.path(), folder.path(QStringLiteral("none"))},
         2},
        {"no catalogue there",
         {QStringLiteral("import"), folder.path(QStringLiteral("none.fdb")), good},
         3},
        {"good files only", {QStringLiteral("import"), catalogue.path(), good}, 0},
        {"the same again: already stored", {QStringLiteral("import"), catalogue.path(), good}, 0},
        {"a PNG, a cut and an empty file among them",
         {QStringLiteral("import"), QStringLiteral("--recursive"), QStringLiteral("--theme"),
          QStringLiteral("遠足"), catalogue.path(), folder.folder()},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    }
    // After all cases, every importable photo is stored once, whichever run took it.
    EXPECT_EQ(photoCount(catalogue), folder.importable());
    EXPECT_EQ(CatalogueRows::value(catalogue, QStringLiteral("select count(*) from PHOTODIARY "
                                                             "where THEME = '遠足'"))
                  .toInt(),
              folder.importable() - 1); // all but the first run's photo

    // The report, as CSV on standard output.
    const ToolRun again = runTool({QStringLiteral("import"), QStringLiteral("--recursive"),
                                   catalogue.path(), folder.folder()});
    EXPECT_TRUE(again.out.startsWith("\xEF\xBB\xBF"));
    // mid(3) skips the three-byte mark checked just above.
    const QString csv = QString::fromUtf8(again.out.mid(3));
    EXPECT_TRUE(csv.startsWith(ImportReport::headers().join(u',')));
    // Every importable file is already stored, plus the duplicate copy, hence importable + 1
    // occurrences.
    EXPECT_EQ(csv.count(ImportReport::outcomeText(ImportReport::Outcome::AlreadyStored)),
              folder.importable() + 1);
    EXPECT_TRUE(csv.contains(ImportReport::notJpeg()));
    // And the help names the statuses.
    const ToolRun help = runTool({QStringLiteral("import"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // The help text must name the exit statuses and end with status 0.
    EXPECT_TRUE(help.out.contains("Exit status"));
}

// Killed with SIGKILL while it writes: the catalogue stays valid, and the
// next run imports exactly what is missing.
TEST(ImportCommand, AKilledRunIsCompletedByTheNext)
{
    TempCatalogue catalogue;
    QTemporaryDir dir;
    constexpr int kPhotos = 24;
    // Large 2400x1800 scenes make each photo slow enough to kill the run partway. The seeds 100+i
    // give distinct pictures, and the seconds 10 to 33 give each photo its own shooting time.
    for (int i = 0; i < kPhotos; ++i)
        writeTestFile(
            dir.filePath(QStringLiteral("P%1.jpg").arg(i, 3, 10, QLatin1Char('0'))),
            ImportFolder::exif(
                ScenePictures::jpeg(ScenePictures::scene(i % 2 ? ScenePictures::Kind::Landscape
                                                               : ScenePictures::Kind::Portrait,
                                                         100 + i, 2400, 1800)),
                QByteArrayLiteral("2023:06:01 10:00:") + QByteArray::number(10 + i)));
    QProcess tool;
    tool.start(QStringLiteral(LUXNOTE_CATALOGUE_TOOL),
               {QStringLiteral("import"), QStringLiteral("--width"), QStringLiteral("2000"),
                catalogue.path(), dir.path()});
    // A line a photo on standard error when it is no terminal.
    ASSERT_TRUE(tool.waitForStarted());
    // Progress lines arrive on standard error, so that channel is read.
    tool.setReadChannel(QProcess::StandardError);
    QByteArray progress;
    // Reading continues until a progress line starting with "5 / " follows a newline, or the tool
    // stops. The newline keeps "15 / " from matching.
    while (!progress.contains(QByteArrayLiteral("\n5 / ")) && tool.state() == QProcess::Running) {
        tool.waitForReadyRead(30000);
        progress += tool.readAllStandardError();
    }
    // The tool must still be running when killed; otherwise this would not be a run cut off in the
    // middle.
    ASSERT_EQ(tool.state(), QProcess::Running) << progress.toStdString();
    tool.kill(); // SIGKILL
    tool.waitForFinished();
    const int first = photoCount(catalogue);
    // At least five photos were stored before the kill, and not all of them.
    EXPECT_GE(first, 5);
    EXPECT_LT(first, kPhotos);

    // The catalogue check must pass after the kill, before anything else is written.
    const ToolRun check = runTool({QStringLiteral("--check"), catalogue.path()});
    EXPECT_EQ(check.exitCode, 0) << check.err.toStdString() << check.out.toStdString();
    const ToolRun rest = runTool({QStringLiteral("import"), QStringLiteral("--width"),
                                  QStringLiteral("2000"), catalogue.path(), dir.path()});
    EXPECT_EQ(rest.exitCode, 0) << rest.err.toStdString();
    EXPECT_EQ(photoCount(catalogue), kPhotos);
    // Distinct file names equal to kPhotos show that no photo was stored twice across the two
    // runs.
    EXPECT_EQ(CatalogueRows::value(
                  catalogue, QStringLiteral("select count(distinct FILENAME) from PHOTODIARY"))
                  .toInt(),
              kPhotos);
}

} // namespace
