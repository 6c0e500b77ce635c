// The folder import's core on a temporary catalogue: the report of a folder
// with every kind of file, a second run, a run stopped and resumed, and the
// choice for similar photos.
#include "importing/FolderImport.h"
#include "data/BlobSource.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "imaging/JpegDecoder.h"
#include "importing/FolderScan.h"
#include "importing/PhotoFile.h"
#include "tests/catalogue/PhotoDiarySession.h"
#include "tests/importing/ImportFolder.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace {

// Runs an import to its end; `onStep` may stop it.
ImportReport
runImport(Database& db, const QStringList& files, const ImportValues& values = {},
          const std::function<void(FolderImport&, const FolderImport::Step&)>& onStep = {})
{
    // FolderImport reports its end through the finished signal, and that connection is made before
    // start() so it is in place for the whole run.
    FolderImport import(db, values);
    QEventLoop loop;
    QObject::connect(&import, &FolderImport::finished, &loop, &QEventLoop::quit);
    // The callback receives the import itself, so it can call stop() partway through the run.
    if (onStep)
        QObject::connect(&import, &FolderImport::progressed,
                         [&](const FolderImport::Step& step) { onStep(import, step); });
    import.start(files);
    // Waiting happens only while the import is still running. A run that ended inside start() has
    // already emitted finished, so exec() would never return.
    if (import.isRunning())
        loop.exec();
    // A failure is reported as a test failure, but the report is still returned so callers can
    // check what was done.
    EXPECT_TRUE(import.failure().isEmpty()) << import.failure().toStdString();
    return import.report();
}

QString relative(const ImportFolder& folder, const QString& path)
{
    // Paths are made relative to the test folder so they match the keys of folder.expected().
    return QDir(folder.folder()).relativeFilePath(path);
}

class FolderImportTest : public testing::Test
{
protected:
    TempCatalogue catalogue;
    ImportFolder folder;
    // db is declared after catalogue and folder, so it is opened from an existing catalogue and is
    // destroyed before them.
    std::unique_ptr<Database> db = catalogue.open();

    QStringList files() const { return FolderScan::files(folder.folder(), true); }
    int photoCount() const
    {
        return CatalogueRows::value(catalogue, QStringLiteral("select count(*) from PHOTODIARY"))
            .toInt();
    }
    // Every file stored once: as many distinct files as records.
    void expectNoFileTwice(int records) const
    {
        EXPECT_EQ(photoCount(), records);
        // Counting distinct file hashes across the joined records equals the record count only if
        // no two records share a file hash.
        EXPECT_EQ(CatalogueRows::value(catalogue,
                                       QStringLiteral("select count(distinct F.FILESHA256) from "
                                                      "PHOTODIARY_FINGERPRINT F join PHOTODIARY P "
                                                      "on P.TOUROKUID = F.TOUROKUID"))
                      .toInt(),
                  records);
    }
};

TEST_F(FolderImportTest, TheReportTellsWhatBecameOfEveryFile)
{
    ImportValues values;
    values.theme = QStringLiteral("遠足");
    values.photographer = QStringLiteral("佐藤");
    values.place = QStringLiteral("高尾山");
    const ImportReport report = runImport(*db, files(), values);

    const auto& expected = folder.expected();
    // The report has one row per file found, refused files included.
    ASSERT_EQ(report.rows().size(), qsizetype(expected.size()));
    std::map<QString, int> recordOf;
    QDateTime previous;
    for (const ImportReport::Row& row : report.rows()) {
        const QString name = relative(folder, row.path);
        SCOPED_TRACE(name.toStdString());
        const auto e = expected.find(name);
        ASSERT_NE(e, expected.end());
        EXPECT_EQ(row.outcome, e->second.outcome);
        EXPECT_EQ(row.detail, e->second.detail);
        if (row.outcome == ImportReport::Outcome::Imported ||
            row.outcome == ImportReport::Outcome::Similar) {
            // Ids are remembered by name so a later row's sameAs can be checked. The referenced
            // file must therefore appear earlier in the report.
            recordOf[name] = row.recordId;
            const QDateTime shot =
                CatalogueRows::value(catalogue, QStringLiteral("select SATUEIBI from PHOTODIARY "
                                                               "where TOUROKUID = %1")
                                                    .arg(row.recordId))
                    .toDateTime();
            EXPECT_EQ(shot, e->second.shot);
            // In the order of the shooting dates.
            EXPECT_TRUE(previous.isNull() || previous <= shot);
            previous = shot;
        }
        if (!e->second.sameAs.isEmpty()) {
            // For an already stored file the report's recordId is the existing record; for other
            // outcomes otherId names the record it resembles.
            const int other =
                row.outcome == ImportReport::Outcome::AlreadyStored ? row.recordId : row.otherId;
            EXPECT_EQ(other, recordOf[e->second.sameAs]);
        }
    }
    EXPECT_EQ(photoCount(), folder.importable());
    // False because the folder also holds files that are refused.
    EXPECT_FALSE(report.allImportedOrDuplicate());

    // The record as the single import fills it, with the dialog's values;
    // orientation 6 stored upright and reduced.
    const int first = recordOf[QStringLiteral("a/IMG_0001.JPG")];
    auto row = [&](const QString& column) {
        return CatalogueRows::value(catalogue,
                                    QStringLiteral("select %1 from PHOTODIARY where TOUROKUID = %2")
                                        .arg(column)
                                        .arg(first));
    };
    EXPECT_EQ(row(QStringLiteral("THEME")).toString(), values.theme);
    EXPECT_EQ(row(QStringLiteral("SATUEISHA")).toString(), values.photographer);
    EXPECT_EQ(row(QStringLiteral("SATUEITI")).toString(), values.place);
    EXPECT_EQ(row(QStringLiteral("MAKER")).toString(), QStringLiteral("Tavrin"));
    EXPECT_EQ(row(QStringLiteral("CAMERA")).toString(), QStringLiteral("LX-1"));
    EXPECT_EQ(row(QStringLiteral("FILENAME")).toString(), QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(row(QStringLiteral("DIRNAME")).toString(),
              QDir::toNativeSeparators(folder.path(QStringLiteral("a"))));
    EXPECT_EQ(row(QStringLiteral("REGISTRANT")).toString(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(row(QStringLiteral("OUBOSAKUHINKA")).toInt(), 0);
    EXPECT_EQ(row(QStringLiteral("HOZONBI")).toDate(), QDate::currentDate());
    {
        // The picture is read as a blob inside a transaction that lives for this block, and the
        // statement is closed before the transaction ends.
        Transaction tr(*db);
        SqlStatement st(*db, tr);
        st.setSql(QStringLiteral("select GAZOU from PHOTODIARY where TOUROKUID = :ID"));
        st.setParam(QStringLiteral("ID"), first);
        st.execute();
        ASSERT_TRUE(st.next());
        const QByteArray picture = BlobSource::unread(tr, st.field(0).value<BlobId>()).read();
        st.close();
        const JpegHeader header = JpegDecoder::readHeader(picture);
        // 768x1024 means the picture was stored in portrait, taller than wide, after being turned
        // for orientation 6 and reduced.
        EXPECT_EQ(QSize(header.width, header.height), QSize(768, 1024));
    }

    // The CSV opens in a spreadsheet: a byte-order mark, the headers, a line a file.
    const QString csv = QString::fromUtf8(report.toCsv());
    EXPECT_TRUE(report.toCsv().startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(csv.contains(ImportReport::headers().join(u',')));
    // One CRLF per file plus one for the header line.
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), qsizetype(expected.size()) + 1);
}

TEST_F(FolderImportTest, TheSameFolderTwiceAddsNothing)
{
    runImport(*db, files());
    const int records = photoCount();
    const ImportReport again = runImport(*db, files());
    EXPECT_EQ(photoCount(), records);
    // Every record is found again, plus the duplicate copy in the folder, which also counts as
    // already stored, hence records + 1.
    EXPECT_EQ(again.count(ImportReport::Outcome::AlreadyStored), records + 1); // the copy too
    EXPECT_EQ(again.count(ImportReport::Outcome::Imported), 0);
    // The three files refused on the first run are refused again.
    EXPECT_EQ(again.count(ImportReport::Outcome::Refused), 3);
    expectNoFileTwice(records);
}

TEST_F(FolderImportTest, AStoppedRunIsCompletedByTheNext)
{
    const ImportReport stopped =
        runImport(*db, files(), {}, [](FolderImport& import, const FolderImport::Step& step) {
            // The stop request comes when the third step is reported.
            if (step.done == 3)
                import.stop();
        });
    // Stopped after the photo in hand: what is listed is stored.
    EXPECT_EQ(stopped.rows().size(), 3);
    // The stored records match the ids the report lists, so nothing was written beyond what the
    // report shows.
    EXPECT_EQ(photoCount(), stopped.importedIds().size());

    const ImportReport rest = runImport(*db, files());
    // The three stored, and the copy of a photo of this run.
    EXPECT_EQ(rest.count(ImportReport::Outcome::AlreadyStored), 4);
    // After both runs every importable file is stored exactly once.
    expectNoFileTwice(folder.importable());
}

TEST_F(FolderImportTest, SimilarPhotosAreSkippedWhenTheUserSaysSo)
{
    ImportValues values;
    values.importSimilar = false;
    const ImportReport report = runImport(*db, files(), values);
    // The folder holds exactly one photo similar to another; with importSimilar off it is skipped,
    // so one fewer record is stored.
    EXPECT_EQ(report.count(ImportReport::Outcome::SimilarSkipped), 1);
    EXPECT_EQ(report.count(ImportReport::Outcome::Similar), 0);
    EXPECT_EQ(photoCount(), folder.importable() - 1);
}

// The hash kept for each imported file is the standard SHA-256 of its bytes,
// so that hashes stored by earlier versions (and by other tools) still match.
TEST(PhotoFileHash, IsTheStandardSha256OfTheBytes)
{
    EXPECT_EQ(PhotoFile::sha256({}),
              QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(PhotoFile::sha256("abc"),
              QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // 3 MiB is a multiple of SHA-256's 64-byte block and 7 more bytes is not, so a final partial
    // block is hashed. The result is compared with Qt's own implementation.
    const QByteArray large(3 * 1024 * 1024 + 7, 'x');
    EXPECT_EQ(
        PhotoFile::sha256(large),
        QString::fromLatin1(QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex()));
}

} // namespace
