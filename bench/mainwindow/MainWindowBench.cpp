// The main window on 50,000 photo records with real JPEG pictures. Moving to
// the next record with the card shown, and scrolling the list a screenful,
// must each fit in one frame at 60 Hz (16.7 ms) as a median, the picture
// decode included; the list decodes pictures of on-screen rows only.
// Run with QT_QPA_PLATFORM=offscreen.

#include "bench/mainwindow/EditCosts.h"
#include "bench/mainwindow/FrameTimes.h"
#include "bench/mainwindow/PictureCatalogue.h"

#include "bench/support/LargeCatalogue.h"
#include "catalogue/PhotoDiaryRules.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/TDBImage.h"
#include "controls/TReturnEdit.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "data/Field.h"
#include "data/SqlStatement.h"
#include "mainwindow/RecordSelection.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueCreator.h"
#include "schema/DemoCatalogue.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// One frame at 60 Hz, about 16.67 ms; medians must be strictly below it.
constexpr double kFrameMs = 1000.0 / 60.0;
// Steps taken before timing, so first-use costs stay out of the samples.
constexpr int kWarmUp = 10;
constexpr int kCardSteps = 300;
constexpr int kListSteps = 150;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lets the window finish its layout and first paints.
void settle()
{
    // Runs the event loop for about 200 ms in slices of at most 20 ms each, so timers and events
    // posted by other events are handled too.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Passes when the median is strictly under kFrameMs; the summary shows median, p90 and max.
void printGoal(const char* what, const FrameTimes& t)
{
    std::printf("%-44s %s  %s\n", what, qPrintable(t.summary()),
                t.median() < kFrameMs ? "ok (< 16.7 ms)" : "MISSED (>= 16.7 ms)");
}

void printPart(const char* what, const FrameTimes& t)
{
    std::printf("  %-42s %s\n", what, qPrintable(t.summary()));
}

// Holds references to the data module and the window, which must outlive it. Its methods change
// the window's current page and record, so their order in main matters: cardBreakdown() sets no
// page and relies on card() having shown the card page.
class Bench
{
public:
    Bench(TDTMPhotoDiary& dm, TFormPhotoDiary& window) : m_dm(dm), m_window(window) {}

    bool card();
    void cardBreakdown();
    bool list();
    bool selection();

private:
    DataSet& photos() const { return m_dm.IBDataSetPhotoDiary; }

    TDTMPhotoDiary& m_dm;
    TFormPhotoDiary& m_window;
};

// Next record, then the event loop paints what changed (the picture
// control decodes when it paints).
bool Bench::card()
{
    // Starts from the first record on the card page and lets layout settle, so the timed steps
    // begin at record kWarmUp + 1.
    m_window.cxPageControl->setCurrentWidget(m_window.cxTabSheetCard);
    photos().first();
    settle();
    TDBImage& image = *m_window.cxDBImagePhoto;
    BandedGrid& grid = *m_window.cxGridDBTPhoto;
    for (int i = 0; i < kWarmUp; ++i) {
        photos().next();
        QApplication::processEvents();
    }
    // Taken after the warm-up; with the list page hidden this count must not change during the
    // steps, which the return value checks.
    const int gridDecodes = grid.decodeCount();
    FrameTimes step;
    FrameTimes next;
    FrameTimes paint;
    int missedDecodes = 0;
    for (int i = 0; i < kCardSteps; ++i) {
        const int decodes = image.decodeCount();
        const auto t0 = Clock::now();
        photos().next();
        // The time of next() alone; the rest up to total is what the event loop does afterwards.
        const double n = msSince(t0);
        QApplication::processEvents();
        const double total = msSince(t0);
        step.add(total);
        next.add(n);
        paint.add(total - n);
        // A step counts as missed unless exactly one picture was decoded, so both a skipped and an
        // extra decode fail the card goal.
        missedDecodes += image.decodeCount() != decodes + 1;
    }
    FrameTimes repaint;
    // A third as many steps again, each forcing a synchronous repaint() of the whole window
    // instead of waiting for the event loop; printed against the same goal but left out of the
    // return value.
    for (int i = 0; i < kCardSteps / 3; ++i)
        repaint.add(timed([this] {
            photos().next();
            m_window.repaint();
        }));

    std::printf("\nCard page, %d steps from record %d (window %dx%d)\n", kCardSteps, kWarmUp + 1,
                m_window.width(), m_window.height());
    printGoal("next record + paint (event loop)", step);
    printPart("next() (after-scroll, controls refresh)", next);
    printPart("paint (picture read, decode, draw)", paint);
    printGoal("next record + whole-window repaint()", repaint);
    std::printf("  card pictures decoded: one per step %s (%d steps without)\n",
                missedDecodes == 0 ? "yes" : "NO", missedDecodes);
    std::printf("  hidden list decoded meanwhile: %d\n", grid.decodeCount() - gridDecodes);
    // All three must hold: median under one frame, one decode per step, and no list decodes while
    // the list was hidden.
    return step.median() < kFrameMs && missedDecodes == 0 && grid.decodeCount() == gridDecodes;
}

// Where the time of a card step goes, each part timed on its own.
void Bench::cardBreakdown()
{
    TDBImage& image = *m_window.cxDBImagePhoto;
    Field* picture = photos().fieldByName(QStringLiteral("GAZOU"));
    FrameTimes next;
    FrameTimes blob;
    FrameTimes decode;
    FrameTimes paint;
    // Each of 100 rounds times the four parts one after another on the same record, continuing
    // from where card() left the cursor.
    for (int i = 0; i < 100; ++i) {
        next.add(timed([this] { photos().next(); }));
        blob.add(timed([picture] { picture->asBytes(); }));
        decode.add(timed([&image] { image.picture(); }));
        paint.add(timed([] { QApplication::processEvents(); }));
    }
    // The current record's bytes are kept for the bare decode and draw timings below.
    const QByteArray bytes = picture->asBytes();

    FrameTimes nextWithoutView;
    // next() is timed while the rules have no view, then the window is set back as view and the
    // event loop run before any later timing.
    m_dm.rules().setView(nullptr);
    for (int i = 0; i < 100; ++i)
        nextWithoutView.add(timed([this] { photos().next(); }));
    m_dm.rules().setView(&m_window);
    QApplication::processEvents();

    FrameTimes count;
    // The count query on the data module's own attachment and transaction, executed, read for one
    // row and closed in each of 30 runs.
    for (int i = 0; i < 30; ++i)
        count.add(timed([this] {
            SqlStatement st(m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary);
            st.setSql(QStringLiteral("SELECT COUNT(*) FROM PHOTODIARY"));
            st.execute();
            st.next();
            st.close();
        }));

    QImage decoded;
    FrameTimes bareDecode;
    // Decodes with Qt alone, outside the control; the last result is the source for the draw
    // timing.
    for (int i = 0; i < 30; ++i)
        bareDecode.add(timed([&] { decoded = QImage::fromData(bytes, "JPEG"); }));
    FrameTimes scaledDraw;
    // Draws into an offscreen image the size of the control, into the rectangle the control uses,
    // with smooth scaling turned on.
    QImage target(image.size(), QImage::Format_ARGB32_Premultiplied);
    const QRect drawn = image.pictureRect();
    for (int i = 0; i < 30; ++i)
        scaledDraw.add(timed([&] {
            QPainter p(&target);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(drawn, decoded);
        }));

    std::printf("\nCard step, part by part (100 steps)\n");
    printPart("next() with the window's rules", next);
    printPart("next() without the counter/view", nextWithoutView);
    printPart("SELECT COUNT(*) FROM PHOTODIARY", count);
    printPart("picture blob read (asBytes)", blob);
    printPart("TDBImage::picture() (decode)", decode);
    printPart("paint of the window (draw only)", paint);
    std::printf("  picture %dx%d, %lld bytes, drawn into %dx%d\n", decoded.width(),
                decoded.height(), qint64(bytes.size()), drawn.width(), drawn.height());
    printPart("QImage::fromData alone", bareDecode);
    printPart("smooth scaled drawImage alone", scaledDraw);
}

// A screenful down the list at a time through the vertical scroll bar, then
// the event loop paints.
bool Bench::list()
{
    BandedGrid& grid = *m_window.cxGridDBTPhoto;
    QScrollBar& bar = *grid.verticalScrollBar();
    m_window.cxPageControl->setCurrentWidget(m_window.cxTabSheetList);
    // Decodes during the first show and settle are counted apart from the timed screenfuls.
    const int before = grid.decodeCount();
    const double firstShow = timed([] { QApplication::processEvents(); });
    settle();
    const int firstScreen = grid.decodeCount() - before;
    // The number of rows on screen is the most any one screenful may decode.
    const int rowsOnScreen = grid.visibleRecordCount();

    // Three untimed screenfuls first, so timing starts away from the top of the list.
    for (int i = 0; i < 3; ++i) {
        bar.setValue(bar.value() + bar.pageStep());
        QApplication::processEvents();
    }
    FrameTimes step;
    int maxDecodes = 0;
    int decodesTotal = 0;
    int overScreen = 0;
    // The scroll bar's value is used as the 0-based record index, hence the + 1 when printed.
    const int startRecord = bar.value();
    for (int i = 0; i < kListSteps; ++i) {
        const int d0 = grid.decodeCount();
        step.add(timed([&bar] {
            bar.setValue(bar.value() + bar.pageStep());
            QApplication::processEvents();
        }));
        // Decodes of this screenful only; one decoding more than the rows on screen counts in
        // overScreen and fails the list goal.
        const int d = grid.decodeCount() - d0;
        decodesTotal += d;
        maxDecodes = std::max(maxDecodes, d);
        overScreen += d > rowsOnScreen;
    }
    FrameTimes repaint;
    // A third as many screenfuls with a synchronous viewport repaint() instead of the event loop;
    // printed but not part of the return value.
    for (int i = 0; i < kListSteps / 3; ++i)
        repaint.add(timed([&] {
            bar.setValue(bar.value() + bar.pageStep());
            grid.viewport()->repaint();
        }));

    std::printf("\nList page, %d screenfuls from record %d (grid %dx%d, page step %d "
                "records, %d records on screen incl. a partial one)\n",
                kListSteps, startRecord + 1, grid.width(), grid.height(), bar.pageStep(),
                rowsOnScreen);
    std::printf("  first show of the list: %.2f ms, %d pictures decoded\n", firstShow, firstScreen);
    printGoal("scroll a screenful + paint (event loop)", step);
    printGoal("scroll a screenful + viewport repaint()", repaint);
    std::printf("  decodes per screenful: %.2f on average, %d at most, rows on screen %d; "
                "screenfuls decoding more than on screen: %d\n",
                double(decodesTotal) / kListSteps, maxDecodes, rowsOnScreen, overScreen);
    std::printf("  grid decodes in all: %d after %d + %d screenfuls\n", grid.decodeCount(),
                kListSteps + 3, kListSteps / 3);
    // Passes only with the median under one frame and no screenful decoding more than the screen
    // shows.
    return step.median() < kFrameMs && overScreen == 0;
}

// Post and cancel of an edit on the last record with the list shown, on the
// large catalogue and on the 20-record demo catalogue, side by side.
bool editsCostAlike(EditCosts large, const QString& smallPath, SettingsStore& store,
                    ScriptedPrompter& prompter)
{
    {
        // Points the settings store shared with main at the small catalogue before the second data
        // module is built from it.
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), smallPath);
        session->close();
    }
    QTemporaryDir dir;
    // Answered again because the prompter is shared with main and this data module logs in anew.
    prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
    TDTMPhotoDiary dm(store, prompter, dir.path());
    dm.DataModuleCreate();
    TFormPhotoDiary window(dm);
    window.resize(1024, 728);
    window.show();
    settle();
    // Uses as many rounds as the large measurement had, so the medians compare like for like.
    const EditCosts small = EditCosts::measure(dm, window, large.post.count());

    std::printf("\nEdit of the last record with the list shown (%d rounds; medians, ms)\n",
                large.post.count());
    std::printf("  %-28s %12s %12s %8s\n", "", "50,000 rows", "20 rows", "ratio");
    // Prints both medians and their quotient, large over small.
    const auto row = [](const char* what, const FrameTimes& a, const FrameTimes& b) {
        std::printf("  %-28s %12.2f %12.2f %8.2f\n", what, a.median(), b.median(),
                    a.median() / b.median());
    };
    row("post (click + paint)", large.post, small.post);
    row("cancel (click + paint)", large.cancel, small.cancel);
    row("server write alone", large.serverWrite, small.serverWrite);
    // What is left of the post and cancel medians once the large server write median is taken off.
    // Example: post 12.0 ms and server write 4.0 ms leave 8.0 ms, under 16.67.
    const double postOurs = large.post.median() - large.serverWrite.median();
    const double cancelOurs = large.cancel.median() - large.serverWrite.median();
    std::printf("  post minus the server's write: %.2f ms, cancel minus it: %.2f ms\n", postOurs,
                cancelOurs);
    // Large medians may be at most 1.5 times the 20-row ones; 6.0 ms on 20 rows allows up to 9.0
    // ms on the large catalogue.
    const bool alike = large.post.median() <= 1.5 * small.post.median() &&
                       large.cancel.median() <= 1.5 * small.cancel.median();
    std::printf("  within 1.5x of 20 rows: %s; ours under one frame: %s\n", alike ? "yes" : "NO",
                postOurs < kFrameMs && cancelOurs < kFrameMs ? "yes" : "NO");
    // Needs both the 1.5x bound and both remainders under one frame.
    return alike && postOurs < kFrameMs && cancelOurs < kFrameMs;
}

QString demoCatalogue(const QString& folder)
{
    // Only the database path is set on the target; the same target supplies the connection
    // parameters, then DemoCatalogue fills the new catalogue.
    CatalogueCreator::Target target;
    target.database = folder + QStringLiteral("/demo20.fdb");
    CatalogueCreator::create(target);
    Database db;
    db.setDatabaseName(target.database);
    db.setParams(CatalogueCreator::connectionParams(target));
    db.open();
    DemoCatalogue::fill(db);
    return target.database;
}

// A selection by three text conditions, from the click on the select button
// to the first record painted, against the bare select with the same where
// part and parameters on the same attachment, reading every row as the count
// label needs.
bool Bench::selection()
{
    // Picks the conditional mode on the card page and sets three text conditions on the window.
    m_window.cxPageControl->setCurrentWidget(m_window.cxTabSheetCard);
    m_window.RadioSitei->click();
    // Matched as typed, as the bare select below matches.
    m_window.cxCheckBoxYuragi->setChecked(false);
    m_window.cxCheckBoxSatueiti->setChecked(true);
    m_window.EditSatueiti->setText(QStringLiteral("円山公園 12"));
    m_window.cxCheckBoxTitle->setChecked(true);
    m_window.EditTitle->setText(QStringLiteral("その1"));
    m_window.cxCheckBoxYousi->setChecked(true);
    m_window.EditYousi->setText(QStringLiteral("しだれ桜"));
    // The same three values as typed above, so the bare select uses the where part and parameters
    // RecordSelection builds for them.
    const SelectionInput input = [] {
        SelectionInput in;
        in.place = {true, QStringLiteral("円山公園 12")};
        in.title = {true, QStringLiteral("その1")};
        in.notes = {true, QStringLiteral("しだれ桜")};
        return in;
    }();
    // std::get throws std::bad_variant_access unless build() returned a Query; main catches it as
    // a std::exception and exits with 2.
    const auto query = std::get<RecordSelection::Query>(RecordSelection::build(input));

    FrameTimes clicked;
    FrameTimes bare;
    int rows = 0;
    // Seven alternating pairs, each button run followed by a bare select on the same attachment
    // and transaction.
    for (int i = 0; i < 7; ++i) {
        clicked.add(timed([this] {
            m_window.cxButtonSelectData->click();
            QApplication::processEvents();
        }));
        bare.add(timed([&] {
            SqlStatement st(m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary);
            st.setSql(RecordSelection::selectStatement(query.where));
            for (auto it = query.params.cbegin(); it != query.params.cend(); ++it)
                st.setParam(it.key(), it.value());
            st.execute();
            // Reset each run, so the count printed below is the last run's.
            rows = 0;
            while (st.next())
                ++rows;
            st.close();
        }));
    }
    // Click median over bare median; 13 ms against 10 ms gives 1.3, still within the goal.
    const double ratio = clicked.median() / bare.median();
    std::printf("\nSelection by three text conditions (%d of %d records, 7 runs)\n", rows,
                LargeCatalogue::kRecords);
    printPart("click to first record painted", clicked);
    printPart("bare select, every row read", bare);
    std::printf("  ratio %.2f (goal <= 1.3): %s\n", ratio, ratio <= 1.3 ? "ok" : "MISSED");
    // Back to all records before main goes on to the edit measurement.
    m_window.RadioAllData->click();
    return ratio <= 1.3;
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const QString path = PictureCatalogue::ensure(QStringLiteral(LUXNOTE_BENCH_DATA_DIR));

        QTemporaryDir dir;
        SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
        {
            auto session = store.open();
            session->writeString(SettingsKeys::databaseName(), path);
            session->close();
        }
        ScriptedPrompter prompter;
        prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
        TDTMPhotoDiary dm(store, prompter, dir.path());
        // The open time covers DataModuleCreate() alone; an inactive data set afterwards means the
        // catalogue did not open, and the prompter's collected texts are put into the exception.
        const double open = timed([&dm] { dm.DataModuleCreate(); });
        if (!dm.IBDataSetPhotoDiary.isActive())
            throw std::runtime_error("the catalogue did not open: " +
                                     prompter.texts().join(u'\n').toStdString());

        TFormPhotoDiary window(dm);
        window.resize(1024, 728);
        window.show();
        settle();
        std::printf("catalogue %s: %d records, opened in %.0f ms\n", qPrintable(path),
                    dm.IBDataSetPhotoDiary.recordCount(), open);

        // Runs in this order: card() shows the card page that cardBreakdown() needs, list() shows
        // the list page, selection() returns to all records, then the edits are timed before the
        // store is switched to the demo catalogue.
        Bench bench(dm, window);
        const bool cardOk = bench.card();
        bench.cardBreakdown();
        const bool listOk = bench.list();
        const bool selectionOk = bench.selection();
        // 60 rounds on the large catalogue; editsCostAlike repeats the same count on the 20-row
        // one.
        const EditCosts large = EditCosts::measure(dm, window, 60);
        QTemporaryDir smallDir;
        const bool editOk = editsCostAlike(large, demoCatalogue(smallDir.path()), store, prompter);
        // Unexpected prompts are reported but leave the exit code unchanged.
        if (!prompter.finished())
            std::printf("\nunexpected prompts: %s\n", qPrintable(prompter.failures().join(u'\n')));
        std::printf("\ncard step median under one frame: %s\nlist screenful median under "
                    "one frame, on-screen decodes only: %s\nedits cost as on 20 rows: %s\n"
                    "selection within 1.3x of the bare select: %s\n",
                    cardOk ? "yes" : "NO", listOk ? "yes" : "NO", editOk ? "yes" : "NO",
                    selectionOk ? "yes" : "NO");
        // Exit code 0 only when all four checks passed, otherwise 1, and 2 from the catch below.
        return cardOk && listOk && editOk && selectionOk ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mainwindow_bench: %s\n", e.what());
        return 2;
    }
}
