// Contest entries on 50,000 photos of which 2,000 are entries (every 25th,
// in 40 contests), each figure printed with its goal:
// - 応募管理 opened from its button until its entries are shown (median of
//   7, goal at most 0.3 s), beside the main window's own opening on the same
//   catalogue as a reference;
// - the same-work guard's search against the 2,000 entries, apart from the
//   fingerprint of the posted picture (median of 21, goal at most 20 ms);
// - the fingerprints of every photo: the rate with both cores, and with one
//   worker thread on the first 2,000 as the reference of the same run.
// Run with QT_QPA_PLATFORM=offscreen.

#include "bench/mainwindow/PictureCatalogue.h"
#include "bench/support/LargeCatalogue.h"
#include "catalogue/FingerprintBatch.h"
#include "catalogue/PictureFingerprints.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "contests/ContestBoard.h"
#include "contests/ContestCommands.h"
#include "contests/SameWork.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "imaging/PictureFingerprint.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueUpgrade.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kEntries = 2000;
// Spacing of entries; with 50,000 records and 2,000 entries this is 25.
constexpr int kEvery = LargeCatalogue::kRecords / kEntries;

double median(std::vector<double> values)
{
    // Callers pass 7 or 21 times, so index 3 or 10 is the true middle; there is no check for an
    // empty vector.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<Database> open(const QString& path)
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(path);
    db->setParams({QStringLiteral("lc_ctype=UTF8"), QStringLiteral("user_name=SYSDBA")});
    db->open();
    return db;
}

void execute(Database& db, const QString& sql)
{
    // Each statement runs in its own transaction and is committed before returning.
    Transaction tr(db);
    SqlStatement st(db, tr);
    st.setSql(sql);
    st.execute();
    st.close();
    tr.commit();
}

// The 50,000 photos with real pictures, every 25th an entry, built once.
QString ensureCatalogue()
{
    const QString folder = QStringLiteral(LUXNOTE_BENCH_DATA_DIR);
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/contests50k.fdb");
    LargeCatalogue::ensure(path, PictureCatalogue::pictures());
    {
        auto db = open(path);
        // The upgrade runs on every start, and always before the entry update below.
        CatalogueUpgrade::run(*db);
        db->close();
    }
    // The marker file beside the catalogue records that the entries were set, so the updates run
    // once per catalogue; deleting it makes them run again.
    const QString marker = path + QStringLiteral(".entries-2000");
    if (!QFile::exists(marker)) {
        auto db = open(path);
        // Contest names cycle through 40 values by TOUROKUID / kEvery, for example 25 → 1 and 1000
        // → 0. Deadlines range from 30 days before today to 59 days after it, and every third
        // entry by number has a submission date.
        execute(*db,
                QStringLiteral("update PHOTODIARY set OUBOSAKUHINKA = 1, "
                               "OUBOSAKI = 'フォトコンテスト' || mod(TOUROKUID / %1, 40), "
                               "OUBOTHEME = '自由', OUBOTITLE = coalesce(TITLE, '無題'), "
                               "SIMEKIRIBI = dateadd(mod(TOUROKUID, 90) - 30 day to current_date), "
                               "OUBOBI = iif(mod(TOUROKUID, 3) = 0, current_date, null) "
                               "where mod(TOUROKUID, %1) = 0")
                    .arg(kEvery));
        // The large catalogue marks some photos as entries of its own.
        execute(*db, QStringLiteral("update PHOTODIARY set OUBOSAKUHINKA = 0 "
                                    "where OUBOSAKUHINKA = 1 and mod(TOUROKUID, %1) <> 0")
                         .arg(kEvery));
        db->close();
        // The marker is written only after both updates have succeeded; if one throws, the next
        // run repeats the work.
        QFile(marker).open(QIODevice::WriteOnly);
    }
    return path;
}

// Events are processed in 20 ms slices for 200 ms, so pending painting and timers finish before
// the next timing starts.
void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void benchFingerprints(const QString& path)
{
    auto db = open(path);
    execute(*db, QStringLiteral("delete from PHOTODIARY_FINGERPRINT"));
    // The reference: one worker thread, on the first 2,000 photos.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    double oneRate = 0;
    {
        FingerprintBatch batch(*db);
        QElapsedTimer t;
        t.start();
        int done = 0;
        // Whole chunks are taken until at least kEntries are done, so the last chunk can
        // overshoot; the rate uses the real count.
        while (done < kEntries) {
            Transaction tr(*db);
            // Taking, storing and committing each chunk in one transaction keeps a chunk's
            // fingerprints together.
            const auto chunk = batch.take(tr);
            batch.store(tr, FingerprintBatch::compute(chunk));
            tr.commit();
            done += int(chunk.size());
        }
        oneRate = done / (double(t.nsecsElapsed()) / 1e9);
    }
    // The table is cleared again so runAll fingerprints every photo from nothing.
    execute(*db, QStringLiteral("delete from PHOTODIARY_FINGERPRINT"));
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    QElapsedTimer t;
    t.start();
    const int done = FingerprintBatch(*db).runAll();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    std::printf("fingerprints of %d photos with %d threads: %.1f s, %.0f per second "
                "(one thread: %.0f per second, %.2fx)\n",
                done, QThreadPool::globalInstance()->maxThreadCount(), seconds, done / seconds,
                oneRate, done / seconds / oneRate);
    // Flushed so each figure appears before the next, longer bench starts.
    std::fflush(stdout);
    db->close();
}

void benchGuard(const QString& path)
{
    auto db = open(path);
    const QByteArray picture = PictureCatalogue::picture(5);
    PictureFingerprints::Stored posted;
    posted.id = 1; // not an entry
    posted.dirName = QStringLiteral("D:\\写真\\2026");
    posted.fileName = QStringLiteral("IMG_9999.JPG");
    QElapsedTimer t;
    t.start();
    // The posted picture's fingerprint is timed once, outside the 21 runs.
    posted.hash = PictureFingerprint::ofJpeg(picture);
    const double fingerprintMs = double(t.nsecsElapsed()) / 1e6;
    std::vector<double> times;
    size_t found = 0;
    for (int run = 0; run < 21; ++run) {
        Transaction tr(*db);
        // Each run reads the entries in a fresh read-committed transaction, so the time covers
        // reading the entries and matching them.
        tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                      QStringLiteral("nowait")});
        t.restart();
        found =
            SameWork::matches(posted, SameWork::entries(*db, tr, CatalogueVersion::kNewest)).size();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        tr.commit();
    }
    std::printf("same-work guard against %d entries: median %.2f ms (goal at most 20 ms; the "
                "posted picture's fingerprint %.2f ms apart), %zu entries of the same work\n",
                kEntries, median(times), fingerprintMs, found);
    std::fflush(stdout);
    db->close();
}

void benchBoard(const QString& path)
{
    QTemporaryDir dir;
    // A settings file in the temporary folder holds this catalogue's path for the data module.
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto s = store.open();
        s->writeString(SettingsKeys::databaseName(), path);
        s->close();
    }
    ScriptedPrompter prompter;
    // The login prompt is answered with SYSDBA and an empty password, so opening needs no person.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
    QElapsedTimer t;
    // The reference time covers the data module's creation and the main window until it is
    // exposed.
    t.start();
    auto dm = std::make_unique<TDTMPhotoDiary>(store, prompter, dir.path());
    dm->DataModuleCreate();
    auto window = std::make_unique<TFormPhotoDiary>(*dm);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        std::fprintf(stderr, "the main window was not shown\n");
    const double windowSeconds = double(t.nsecsElapsed()) / 1e9;
    settle();
    std::vector<double> times;
    size_t shown = 0;
    for (int run = 0; run < 7; ++run) {
        t.restart();
        QTest::mouseClick(window->BitBtnOubo, Qt::LeftButton);
        ContestBoard* board = window->contests().board();
        // A single round of event processing after the click; the time and the shown count are
        // taken then.
        QApplication::processEvents();
        times.push_back(double(t.nsecsElapsed()) / 1e9);
        shown = board->shown().size();
        // The board is closed and events settle before the next run, so runs don't overlap.
        board->close();
        settle();
    }
    std::printf("応募管理 on %d photos, %zu entries shown: median %.3f s (goal at most 0.3 s); "
                "the main window itself opened in %.3f s\n",
                LargeCatalogue::kRecords, shown, median(times), windowSeconds);
    std::fflush(stdout);
    // The window is destroyed before the data module it was built on.
    window.reset();
    dm.reset();
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    QApplication app(argc, argv);
    const QString path = ensureCatalogue();
    benchFingerprints(path);
    benchGuard(path);
    benchBoard(path);
    return 0;
}
