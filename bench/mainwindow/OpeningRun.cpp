/*
 * Runs one measured session of the main window in its own process and prints each figure as a line
 * "= key value" for the parent to read. fromArguments turns the key=value arguments made by
 * arguments back into a run. measure writes the catalogue's connection string into a temporary
 * settings file, optionally behind a DelayingProxy, and lets a scripted prompter answer the login.
 * It starts the program, and a Driver clicks and scrolls the window, waiting each time until the
 * card or list shows the expected record and is painted. A Watchdog and the deadline checks in
 * processUntil make a run past its patience end with kGaveUpExit.
 */
#include "bench/mainwindow/OpeningRun.h"

#include "bench/support/DelayingProxy.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/NaviButton.h"
#include "controls/TCaptionDBNavi.h"
#include "controls/TDBImage.h"
#include "controls/TDBReturnEdit.h"
#include "mainwindow/LuxnoteStartup.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The whole list is scrolled through in steps of a screenful, or in this
// many evenly spread steps when that would be more, each step painted.
constexpr int kScrollPositions = 1000;

// Fractional milliseconds, so the printed figure keeps sub-millisecond detail.
double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Flushed at once, so lines already printed reach the parent even when the watchdog ends the
// process with _Exit. A key must hold no space, since the parent only takes lines of exactly three
// space-separated parts.
void put(const char* key, double value)
{
    std::printf("= %s %.3f\n", key, value);
    std::fflush(stdout);
}

// The VmHWM line reads like "VmHWM:   123456 kB"; after the first six characters stol skips the
// leading blanks and stops at the unit, giving the kilobytes. Throws where /proc has no such line.
long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

// The scripted prompter, noting the moment its login answer is given.
class TimedPrompter : public ScriptedPrompter
{
public:
    // The moment is taken after the scripted answer is ready, so start_ms counts from the answer
    // given, not from the request.
    std::optional<LoginAnswer> login(const LoginRequest& request) override
    {
        auto answer = ScriptedPrompter::login(request);
        accepted = Clock::now();
        if (onAccepted)
            onAccepted();
        return answer;
    }

    // Stays a default time point if no login was asked; measure reads it after the card appears.
    Clock::time_point accepted;
    std::function<void()> onAccepted;
};

// The run's patience was used up before the window showed what it must.
class GaveUp : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// However slow the code under test, a run ends: past its deadline, a wait
// for the window gives up, and so does the watchdog when the window's
// thread is held in a call (a long fetch) that no event interrupts. Either
// way the process ends with kGaveUpExit.
class Watchdog
{
public:
    // The predicate is always false, so the wait ends only at deadline plus 5 s or when the
    // jthread's destructor requests a stop as the Watchdog goes away. The 5 s let processUntil
    // throw GaveUp first when the window's thread still runs events; only a thread stuck in a call
    // gets here. lastWords runs on this thread, then _Exit skips every destructor.
    Watchdog(Clock::time_point deadline, std::function<void()> lastWords)
        : m_thread([this, deadline, lastWords](const std::stop_token& stop) {
              std::unique_lock lock(m_mutex);
              if (m_wake.wait_until(lock, stop, deadline + std::chrono::seconds(5),
                                    [] { return false; }) ||
                  stop.stop_requested())
                  return;
              std::fprintf(stderr, "opening_bench run: gave up, still busy at the deadline\n");
              lastWords();
              std::fflush(stdout);
              std::_Exit(OpeningRun::kGaveUpExit);
          })
    {
    }

private:
    // Declared before m_thread so the mutex and condition variable already exist when the thread
    // starts.
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::jthread m_thread;
};

// Processes events until `done` holds, without waiting on an idle queue.
void processUntil(Clock::time_point deadline, const std::function<bool()>& done,
                  const std::function<QString()>& shown)
{
    // Events are processed without blocking, so the deadline is checked even when the queue is
    // idle; the 200 µs sleep keeps the loop from spinning at full speed.
    while (!done()) {
        if (Clock::now() > deadline)
            throw GaveUp(("gave up waiting; on screen: " + shown()).toStdString());
        QApplication::processEvents(QEventLoop::AllEvents);
        if (!done())
            QThread::usleep(200);
    }
}

// For 50,000 records the newest shows as "50000 / 50000": arg adds no group separators.
QString counter(int recNo, int records)
{
    return QStringLiteral("%1 / %2").arg(recNo).arg(records);
}

// Drives the main window as a user does and tells when it shows what it must.
class Driver
{
public:
    Driver(TFormPhotoDiary& window, const OpeningRun& run, Clock::time_point deadline)
        : w(window), run(run), deadline(deadline)
    {
    }

    // The card shows the record with this title under this counter, its
    // picture decoded; then the card page is painted. When that paint ended.
    Clock::time_point cardPainted(const QString& count, const QString& title)
    {
        // Done only when counter, title and a finished picture decode all match, so an earlier
        // record still on the card does not end the wait.
        processUntil(
            deadline,
            [&] {
                return w.LabelRecNo->text() == count && w.DBEdit4->text() == title &&
                       !w.cxDBImagePhoto->loading();
            },
            [&] {
                return w.LabelRecNo->text() + QStringLiteral(" 「") + w.DBEdit4->text() + u'」';
            });
        // grab paints the card page at once, so the returned time includes that paint.
        w.cxTabSheetCard->grab();
        return Clock::now();
    }
    Clock::time_point newestPainted()
    {
        return cardPainted(counter(run.records, run.records), run.newestTitle);
    }
    Clock::time_point oldestPainted()
    {
        return cardPainted(counter(1, run.records), run.oldestTitle);
    }

    // The list shows the first record in its top row; then the rows are painted.
    Clock::time_point firstRowsPainted()
    {
        BandedGrid& grid = *w.cxGridDBTPhoto;
        processUntil(
            deadline,
            [&] {
                // Both the top row index and its title are checked, so rows not yet filled with
                // the oldest record do not count.
                return grid.firstVisibleRecord() == 0 &&
                       grid.cellText(0, titleColumn()) == run.oldestTitle;
            },
            [&] { return QStringLiteral("row %1").arg(grid.firstVisibleRecord()); });
        // repaint paints synchronously, so the time taken after it covers the painting of the
        // rows.
        grid.viewport()->repaint();
        return Clock::now();
    }

    void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void showPage(QWidget* page)
    {
        w.cxPageControl->setCurrentWidget(page);
        settle();
    }
    // A fixed 150 ms of events lets work queued by a page change or a scroll finish before the
    // next timing starts.
    static void settle()
    {
        const auto until = Clock::now() + std::chrono::milliseconds(150);
        while (Clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The list's scroll bar at its end, the rows there painted.
    void listToEnd()
    {
        QScrollBar& bar = *w.cxGridDBTPhoto->verticalScrollBar();
        int stable = 0;
        // The maximum can change once events are processed, so the jump is repeated until the
        // value sits at a maximum unchanged three times in a row, at most 10,000 tries.
        for (int i = 0; i < 10000 && stable < 3; ++i) {
            const int before = bar.maximum();
            bar.triggerAction(QAbstractSlider::SliderToMaximum);
            QApplication::processEvents();
            stable = bar.value() == bar.maximum() && bar.maximum() == before ? stable + 1 : 0;
        }
        settle();
    }

    // The scroll bar's thumb dragged with the mouse to the top of the bar.
    void dragThumbToTop()
    {
        QScrollBar& bar = *w.cxGridDBTPhoto->verticalScrollBar();
        // The option copies the bar's state so the style reports where the thumb is drawn now; the
        // press must land on it to start a drag.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.subControls = QStyle::SC_None;
        option.activeSubControls = QStyle::SC_None;
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        option.upsideDown = bar.invertedAppearance();
        const QRect thumb = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                        QStyle::SC_ScrollBarSlider, &bar);
        const QPoint from = thumb.center();
        const QPoint to(from.x(), 0);
        QTest::mousePress(&bar, Qt::LeftButton, {}, from);
        // A halfway move before the last one makes the gesture a drag with intermediate positions,
        // not a jump.
        QTest::mouseMove(&bar, QPoint(from.x(), from.y() / 2));
        QTest::mouseMove(&bar, to);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
        if (bar.value() != bar.minimum())
            throw std::runtime_error("the drag did not take the scroll bar to its top");
    }

    // The list scrolled from its top to its end, a step at a time, each
    // step painted; the number of records a step moves.
    int scrollWholeList()
    {
        QScrollBar& bar = *w.cxGridDBTPhoto->verticalScrollBar();
        bar.triggerAction(QAbstractSlider::SliderToMinimum);
        QApplication::processEvents();
        // Ceiling division: 200,000 records give steps of 200, unless a screenful is more; 2,000
        // records give 2, so the page step wins.
        const int step =
            std::max(bar.pageStep(), (run.records + kScrollPositions - 1) / kScrollPositions);
        // setValue clamps at the maximum, so the loop ends once the bar reaches it; the guard
        // still bounds it should the maximum keep growing.
        for (int guard = 0; guard < 4 * kScrollPositions + 10; ++guard) {
            QApplication::processEvents();
            if (bar.value() >= bar.maximum())
                break;
            bar.setValue(bar.value() + step);
        }
        if (bar.value() < bar.maximum())
            throw std::runtime_error("the list did not reach its end");
        settle();
        return step;
    }

    // Looked up by field name, so the layout's column order does not matter.
    int titleColumn() const
    {
        const auto& columns = w.cxGridDBTPhoto->gridLayout().columns;
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].fieldName == QStringLiteral("TITLE"))
                return c;
        throw std::runtime_error("the list has no TITLE column");
    }

    TFormPhotoDiary& w;
    const OpeningRun& run;
    Clock::time_point deadline;
};

} // namespace

QStringList OpeningRun::arguments() const
{
    // Indexed by int(kind), so the order must follow Kind's; fromArguments maps the names back.
    const char* kinds[] = {"commands", "start", "memory"};
    return {QStringLiteral("kind=") + QLatin1String(kinds[int(kind)]),
            QStringLiteral("path=") + path,
            QStringLiteral("server=%1").arg(serverPort),
            QStringLiteral("password=") + password,
            QStringLiteral("delay=%1").arg(delayMs),
            QStringLiteral("records=%1").arg(records),
            QStringLiteral("newest=") + newestTitle,
            QStringLiteral("oldest=") + oldestTitle,
            QStringLiteral("repeats=%1").arg(repeats),
            QStringLiteral("patience=%1").arg(patienceSeconds)};
}

// Each argument splits at its first '=', so values may contain '='; arguments without a key are
// skipped. An unknown kind means Commands, and a missing number reads as 0.
OpeningRun OpeningRun::fromArguments(const QStringList& arguments)
{
    QHash<QString, QString> values;
    for (const QString& a : arguments) {
        const qsizetype eq = a.indexOf(u'=');
        if (eq > 0)
            values.insert(a.left(eq), a.mid(eq + 1));
    }
    OpeningRun run;
    const QString kind = values.value(QStringLiteral("kind"));
    run.kind = kind == QStringLiteral("start")    ? Kind::StartOnly
               : kind == QStringLiteral("memory") ? Kind::Memory
                                                  : Kind::Commands;
    run.path = values.value(QStringLiteral("path"));
    run.serverPort = values.value(QStringLiteral("server")).toInt();
    run.password = values.value(QStringLiteral("password"));
    run.delayMs = values.value(QStringLiteral("delay")).toInt();
    run.records = values.value(QStringLiteral("records")).toInt();
    run.newestTitle = values.value(QStringLiteral("newest"));
    run.oldestTitle = values.value(QStringLiteral("oldest"));
    run.repeats = values.value(QStringLiteral("repeats")).toInt();
    run.patienceSeconds = values.value(QStringLiteral("patience")).toInt();
    if (run.path.isEmpty() || run.records <= 0)
        throw std::runtime_error("a run needs a catalogue path and its record count");
    return run;
}

int OpeningRun::exec() const
{
    // Only GaveUp becomes kGaveUpExit; any other exception goes up to the caller, which reports it
    // as a failed run.
    try {
        measure();
        return 0;
    } catch (const GaveUp& e) {
        std::fprintf(stderr, "opening_bench run: %s\n", e.what());
        return kGaveUpExit;
    }
}

void OpeningRun::measure() const
{
    const auto deadline = Clock::now() + std::chrono::seconds(patienceSeconds);
    std::optional<DelayingProxy> proxy;
    QString database = path;
    if (serverPort != 0) {
        int port = serverPort;
        if (delayMs > 0) {
            proxy.emplace(serverPort, std::chrono::milliseconds(delayMs));
            port = proxy->port();
        }
        database = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path);
    }
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), database);
        session->close();
    }
    TimedPrompter prompter;
    prompter.answerLogin(QStringLiteral("SYSDBA"), password);
    // Atomic because the watchdog thread may read it in its last words while the window's thread
    // sets it.
    std::atomic<long> tripsAtLogin = 0;
    if (proxy)
        prompter.onAccepted = [&] { tripsAtLogin = proxy->roundTrips(); };
    // Made before the program starts, so a hang while the catalogue opens is covered too.
    const Watchdog watchdog(deadline, [&] {
        if (proxy)
            put("round_trips", double(proxy->roundTrips() - tripsAtLogin));
    });

    LuxnoteProgram program = startLuxnote(store, prompter, dir.path());
    if (!program.dataModule->IBDataSetPhotoDiary.isActive())
        throw std::runtime_error(
            ("the catalogue did not open: " + prompter.texts().join(u'\n')).toStdString());
    TFormPhotoDiary& mainWindow = *program.mainWindow;
    mainWindow.show();
    Driver w(mainWindow, *this, deadline);
    // Measured from the login answer to the card painted with the newest record; both points are
    // taken on the same steady clock.
    put("start_ms", msBetween(prompter.accepted, w.newestPainted()));
    // Counted from the login on, so round trips made before the answer are left out.
    if (proxy)
        put("round_trips", double(proxy->roundTrips() - tripsAtLogin));
    put("peak_kb_start", double(peakResidentKb()));

    // Memory runs record the start peak first, then the peak after every step of the list was
    // painted.
    if (kind == Kind::Memory) {
        w.showPage(mainWindow.cxTabSheetList);
        put("scroll_step", w.scrollWholeList());
        put("peak_kb_scrolled", double(peakResidentKb()));
    } else if (kind == Kind::Commands) {
        // Settling first keeps work left over from the start out of the reload's time.
        Driver::settle();
        auto t0 = Clock::now();
        w.click(mainWindow.SpBtnDBRefresh);
        put("reload_ms", msBetween(t0, w.newestPainted()));

        for (int i = 0; i < repeats; ++i) {
            t0 = Clock::now();
            w.click(mainWindow.CaptionDBNavi1->button(TNavigateBtn::nbFirst));
            put("first_ms", msBetween(t0, w.oldestPainted()));
            // Going back to the last record makes each 先頭 timing start again from the end.
            w.click(mainWindow.CaptionDBNavi1->button(TNavigateBtn::nbLast));
            w.newestPainted();
        }

        w.showPage(mainWindow.cxTabSheetList);
        for (int i = 0; i < repeats; ++i) {
            // Each drag starts with the list at its end, so every repeat crosses the whole list.
            w.listToEnd();
            t0 = Clock::now();
            w.dragThumbToTop();
            put("drag_ms", msBetween(t0, w.firstRowsPainted()));
        }

        w.showPage(mainWindow.cxTabSheetCard);
        // RadioSitei is chosen first so that clicking RadioAllData is a change of selection that
        // reloads all records.
        w.click(mainWindow.RadioSitei);
        t0 = Clock::now();
        w.click(mainWindow.RadioAllData);
        put("all_ms", msBetween(t0, w.oldestPainted()));
    }
    // Checked last: a prompt the script did not expect fails the run even when every figure was
    // printed.
    if (!prompter.finished())
        throw std::runtime_error(
            ("unexpected prompts: " + prompter.failures().join(u'\n')).toStdString());
}
