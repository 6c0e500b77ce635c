// The card and the list on 500 records that hold whole 24-megapixel camera
// files (the original-size import). Moving to the next record, and scrolling
// the list a screenful, must never block the UI thread for more than a frame
// (16 ms, median and p95 of the longest stall of each step), and the sharp
// picture must be on screen within 150 ms (median).
// Run with QT_QPA_PLATFORM=offscreen.

#include "bench/mainwindow/FrameTimes.h"
#include "bench/mainwindow/PictureCatalogue.h"

#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/TDBImage.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueCreator.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cstdio>

namespace {

// Rows inserted into the catalogue; each holds one of the kVariants camera files, chosen round
// robin by r % kVariants.
constexpr int kRecords = 500;
constexpr int kVariants = 6;
// Checked in report(): the stall goal against the median and p95 of the longest stall per step,
// the sharp goal against the median time until the step is done.
constexpr double kStallGoalMs = 16.0;
constexpr double kSharpGoalMs = 150.0;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A landscape blown up to 6000 x 4000 with sensor-like noise, quality 92:
// a file of the size and entropy a camera writes.
QByteArray cameraFile(int seed)
{
    QImage image = QImage::fromData(PictureCatalogue::picture(seed))
                       .scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB888);
    // A linear congruential generator seeded per variant, so each file gets different but
    // repeatable noise; the top four bits of each draw minus 8 shift a byte by -8..7, clamped to
    // 0..255.
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        // Width times 3 because RGB888 stores three bytes per pixel, so each colour channel gets
        // its own noise.
        for (int x = 0; x < image.width() * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = uchar(qBound(0, int(line[x]) + int(state >> 28) - 8, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

// Builds the catalogue only once: the .done marker is created after the commit, so a run broken
// off while building finds no marker, removes the partial file and starts over.
QString ensureCatalogue(const QString& folder)
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/originals.fdb");
    const QString done = path + QStringLiteral(".done");
    if (QFile::exists(done))
        return path;
    QFile::remove(path);
    std::printf("building %s (%d records of 24-megapixel files, once)\n", qPrintable(path),
                kRecords);
    std::vector<QByteArray> files;
    for (int v = 0; v < kVariants; ++v)
        files.push_back(cameraFile(v));
    std::printf("  camera file size %.1f MB\n", files[0].size() / 1e6);
    // Created with an empty password, the same one main() answers at login.
    CatalogueCreator::create({path, QStringLiteral("SYSDBA"), QString()});
    Database db;
    db.setDatabaseName(path);
    db.setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA"),
                  QStringLiteral("force_write=0")});
    db.open();
    Transaction tr(db);
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE, "
                             "GAZOU) values (GEN_ID(GEN_PHOTODIARY_ID, 1), :S, 'SYSDBA', :T, :G)"));
    const QDateTime start(QDate(2020, 1, 1), QTime(9, 0));
    for (int r = 0; r < kRecords; ++r) {
        // Shooting times step one hour per row from the fixed start.
        st.setParam(QStringLiteral("S"), start.addSecs(qint64(r) * 3600));
        st.setParam(QStringLiteral("T"), QStringLiteral("原寸 %1").arg(r));
        st.setParam(QStringLiteral("G"), files[size_t(r % kVariants)]);
        st.execute();
    }
    tr.commit();
    // The marker is only created, never written; its existence alone means the catalogue is
    // complete.
    QFile(done).open(QIODevice::WriteOnly);
    return path;
}

struct StepTimes
{
    FrameTimes stall; // the longest the UI thread was busy in one go
    FrameTimes sharp; // from the step to the sharp picture on screen
};

// Runs the event loop after a step until `done`, timing each turn.
void follow(Clock::time_point t0, double firstStall, const std::function<bool()>& done,
            StepTimes& times)
{
    // Starts from the time the step itself took, so a slow next() or scroll counts as a stall too.
    double longest = firstStall;
    for (;;) {
        const auto t = Clock::now();
        QApplication::processEvents();
        // Each processEvents() turn is one unbroken stretch of UI-thread work; the longest one is
        // the step's stall.
        longest = std::max(longest, msSince(t));
        if (done())
            break;
        // Half a millisecond between turns so the loop waits instead of spinning; the sleep adds
        // to the sharp time but to no stall.
        QThread::usleep(500);
    }
    times.stall.add(longest);
    // The sharp time runs from t0 across all turns and sleeps until done() held.
    times.sharp.add(msSince(t0));
}

bool report(const char* what, const StepTimes& t)
{
    // All three must hold; with 60 steps the p95 is the sorted sample at index lround(0.95 * 59) =
    // 56.
    const bool ok = t.stall.median() <= kStallGoalMs && t.stall.percentile(0.95) <= kStallGoalMs &&
                    t.sharp.median() <= kSharpGoalMs;
    std::printf("%s\n  longest stall per step: %s  (p95 %.2f ms)\n  sharp picture after:    %s\n"
                "  %s\n",
                what, qPrintable(t.stall.summary()), t.stall.percentile(0.95),
                qPrintable(t.sharp.summary()), ok ? "ok" : "MISSED");
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    // Offscreen is set only when no platform was given, so an explicit QT_QPA_PLATFORM wins; it
    // has to come before the QApplication constructor, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const QString path = ensureCatalogue(QStringLiteral(LUXNOTE_BENCH_DATA_DIR));
        QTemporaryDir dir;
        // Settings live in a temporary directory, so the run leaves the user's settings alone; the
        // catalogue path is written and the session closed before the data module is built from
        // the store.
        SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
        {
            auto session = store.open();
            session->writeString(SettingsKeys::databaseName(), path);
            session->close();
        }
        ScriptedPrompter prompter;
        // Answers the login prompt with SYSDBA and an empty password, matching how the catalogue
        // was created.
        prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
        TDTMPhotoDiary dm(store, prompter, dir.path());
        dm.DataModuleCreate();
        DataSet& photos = dm.IBDataSetPhotoDiary;
        TFormPhotoDiary window(dm);
        window.resize(1024, 728);
        window.show();
        QApplication::processEvents();

        TDBImage& image = *window.cxDBImagePhoto;
        {
            // What the UI thread still does itself: read the blob from the catalogue.
            FrameTimes read;
            // Twelve consecutive records from 200, each read through the field on the UI thread.
            for (int r = 0; r < 12; ++r) {
                photos.setRecNo(200 + r);
                read.add(
                    timed([&photos] { photos.fieldByName(QStringLiteral("GAZOU"))->asBytes(); }));
            }
            std::printf("blob read of one camera file on the UI thread: %s\n",
                        qPrintable(read.summary()));
        }
        StepTimes card;
        photos.first();
        // Each of 60 steps moves one record; done() needs the control to have stopped loading and
        // to have decoded more often than before the step.
        for (int i = 0; i < 60; ++i) {
            // Read before the step, so a decode that next() itself finishes is also counted.
            const int decodes = image.decodeCount();
            const auto t0 = Clock::now();
            photos.next();
            follow(
                t0, msSince(t0), [&] { return !image.loading() && image.decodeCount() > decodes; },
                card);
        }
        std::printf("Card, %d records of %dx%d pictures, control %dx%d\n", photos.recordCount(),
                    6000, 4000, image.width(), image.height());
        const bool cardOk = report("  next record", card);

        // The list page is shown and one turn of the event loop run before timing, so the page
        // switch stays out of the first scroll.
        window.cxPageControl->setCurrentWidget(window.cxTabSheetList);
        BandedGrid& grid = *window.cxGridDBTPhoto;
        QApplication::processEvents();
        StepTimes list;
        for (int i = 0; i < 25; ++i) {
            const auto t0 = Clock::now();
            QScrollBar* bar = grid.verticalScrollBar();
            // Adds the number of rows on screen to the scroll bar's value, one screenful; the step
            // ends when the grid's picture loader has nothing pending.
            bar->setValue(bar->value() + grid.visibleRecordCount());
            follow(
                t0, msSince(t0), [&] { return grid.pictureLoader().pending() == 0; }, list);
        }
        const bool listOk = report("List, a screenful down", list);
        std::printf("\nwithin the goals (stall <= 16 ms median and p95, sharp <= 150 ms median): "
                    "%s\n",
                    cardOk && listOk ? "yes" : "NO");
        // Exit code 0 only when both card and list met their goals, otherwise 1, and 2 from the
        // catch below for any std::exception.
        return cardOk && listOk ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "largepicture_bench: %s\n", e.what());
        return 2;
    }
}
