// Start-up opens the photo dataset and moves to its last record. With 50,000
// photos of 30 KB each that must cost little more than fetching the rows'
// non-blob columns with a bare statement, and must not load the pictures:
// goal ratio <= 1.5, peak resident memory < 300 MB.

#include "bench/support/LargeCatalogue.h"
#include "data/ClientShutdown.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "schema/CatalogueCreator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kRecords = LargeCatalogue::kRecords;
// Every picture is 30 KiB.
constexpr int kPictureBytes = 30 * 1024;

// This selects GAZOU, the picture column; the dataset must open it without reading any blob, while
// the bare statement fetches only blob ids.
const QStringList kSelect{
    "select BIKOU, CAMERA, DIRNAME, FILENAME, GAZOU,",
    "  HOZONBI, JUUYOU, MAKER, OKINIIRI, OUBOBI, OUBOSAKI,",
    "  OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, SATUEIBI,",
    "  SATUEISHA, SATUEITI, SATUEIYOUSI, SIMEKIRIBI, THEME, TITLE, TOUROKUID, KEYWORD ",
    "from PHOTODIARY",
    "order by SATUEIBI, TOUROKUID"};

// This leaves out GAZOU, BIKOU and SATUEIYOUSI, so it is the baseline that the ratio is measured
// against.
const QStringList kBareSelect{
    "select CAMERA, DIRNAME, FILENAME,",
    "  HOZONBI, JUUYOU, MAKER, OKINIIRI, OUBOBI, OUBOSAKI,",
    "  OUBOSAKUHINKA, OUBOTHEME, OUBOTITLE, REGISTRANT, SATUEIBI,",
    "  SATUEISHA, SATUEITI, SIMEKIRIBI, THEME, TITLE, TOUROKUID, KEYWORD ",
    "from PHOTODIARY",
    "order by SATUEIBI, TOUROKUID"};

QStringList params()
{
    return {"lc_ctype=UNICODE_FSS", "user_name=SYSDBA"};
}

QString catalogue()
{
    // One random picture of the stored size, made unique per record by its
    // number, so nothing compresses or deduplicates it away.
    QByteArray picture(kPictureBytes, '\0');
    QRandomGenerator random(42);
    // This fills 7,680 random 32-bit words from a fixed seed, the same every run.
    random.fillRange(reinterpret_cast<quint32*>(picture.data()), kPictureBytes / 4);
    picture[0] = char(0xFF);
    picture[1] = char(0xD8);
    return LargeCatalogue::ensure(QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/photos50k.fdb"),
                                  [&picture](int record) {
                                      // The record number is written over bytes 2 to 5, and the
                                      // returned array is a deep copy, so changing the buffer for
                                      // the next record leaves earlier pictures unchanged.
                                      std::memcpy(picture.data() + 2, &record, sizeof record);
                                      return QByteArray(picture.constData(), picture.size());
                                  });
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double timeDataSet(Database& db)
{
    Transaction tr(db);
    tr.setParams({"read_committed", "rec_version", "nowait"});
    DataSet photos(db, tr);
    photos.setSelectSql(kSelect);
    const auto t0 = std::chrono::steady_clock::now();
    photos.open();
    photos.last();
    const auto t1 = std::chrono::steady_clock::now();
    // After last(), the record number must equal the count, and zero blob reads confirms no
    // picture was loaded.
    if (photos.recNo() != kRecords || photos.blobReads() != 0)
        throw std::runtime_error("unexpected dataset contents");
    // Reading a field after the clock has stopped keeps the dataset's work from being optimised
    // away.
    benchmark::DoNotOptimize(photos.fieldByName("TITLE")->asString());
    return seconds(t1 - t0);
}

double timeBare(Database& db, const QStringList& sql)
{
    Transaction tr(db);
    tr.setParams({"read_committed", "rec_version", "nowait"});
    SqlStatement select(db, tr);
    select.setSql(sql);
    const auto t0 = std::chrono::steady_clock::now();
    select.execute();
    const int columns = select.fieldCount();
    int rows = 0;
    while (select.next()) {
        for (int c = 0; c < columns; ++c) {
            QVariant v = select.field(c);
            benchmark::DoNotOptimize(v);
        }
        ++rows;
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (rows != kRecords)
        throw std::runtime_error("unexpected row count");
    return seconds(t1 - t0);
}

long peakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    QCoreApplication app(argc, argv);
    const QString path = catalogue();
    Database db;
    db.setDatabaseName(path);
    db.setParams(params());
    db.open();

    // This untimed first pass warms the page cache for all three measurements.
    timeBare(db, kBareSelect); // warms the page cache for both
    double bare = 1e9;
    double dataSet = 1e9;
    double withIds = 1e9;
    // Each figure is the best of three rounds, with the three kinds interleaved within each round.
    for (int round = 0; round < 3; ++round) {
        bare = std::min(bare, timeBare(db, kBareSelect));
        withIds = std::min(withIds, timeBare(db, kSelect));
        dataSet = std::min(dataSet, timeDataSet(db));
    }
    // For example, 0.60 s against 0.48 s gives 1.25, within the goal.
    const double ratio = dataSet / bare;
    const double peakMb = double(peakRssKb()) / 1024.0;
    std::printf("records                         %d (pictures of %d bytes)\n", kRecords,
                kPictureBytes);
    std::printf("bare statement, non-blob columns %.3f s\n", bare);
    std::printf("bare statement, with blob ids    %.3f s\n", withIds);
    std::printf("photo dataset, open and last     %.3f s\n", dataSet);
    std::printf("ratio                            %.2f (goal <= 1.5) %s\n", ratio,
                ratio <= 1.5 ? "ok" : "MISSED");
    std::printf("peak resident memory             %.0f MB (goal < 300) %s\n", peakMb,
                peakMb < 300 ? "ok" : "MISSED");
    // 0 only when both the time goal and the memory goal hold.
    return ratio <= 1.5 && peakMb < 300 ? 0 : 1;
}
