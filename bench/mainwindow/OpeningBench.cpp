// Opening a large catalogue: from the login accepted to the newest record
// painted on the card with its counter right, with the embedded engine and
// through the private server on 127.0.0.1, at 50,000 and 200,000 photos of
// about 30 KB; the same for 再読込 and for the return to all records; 先頭
// and the list's scroll bar dragged to the top; the start through a proxy
// that delays every chunk 25 ms; and peak memory. Each run is a process of
// its own (this program, started again with --run). The catalogues are built
// once into the build folder, each as it is made today and upgraded with the
// shooting-order indexes; the goals apply to the upgraded ones.
// Run with --quick (or LUXNOTE_BENCH_QUICK=1) for 2,000 and 8,000 records.

#include "bench/mainwindow/OpeningCatalogues.h"
#include "bench/mainwindow/OpeningRun.h"
#include "bench/support/PrivateServer.h"
#include "data/ClientShutdown.h"
#include "ui/LuxApplication.h"

#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr double kOpenGoalMs = 300;
constexpr double kRatioGoal = 1.2;
constexpr double kDelayedOpenGoalMs = 1500;
constexpr double kMoveGoalMs = 100;
constexpr double kPeakGoalMb = 250;
constexpr int kProxyDelayMs = 25;
// Runs of one kind stop once they have taken this long together (at least
// one is made), and a run gives up after its patience, so that slow code
// still lets the benchmark end.
constexpr qint64 kBudgetMs = 60'000;
constexpr int kPatienceSeconds = 600;
constexpr int kDelayedPatienceSeconds = 120;

struct Plan
{
    int small;
    int large;
    int smallRuns;
    int largeRuns;
};

QString number(int n)
{
    return QLocale(QLocale::English).toString(n);
}

// The figures of several runs of one kind.
struct Figures
{
    QHash<QString, QList<double>> values;
    QStringList failures;
    int runs = 0;
    int gaveUpAfter = 0; // seconds, when a run used up its patience

    std::optional<double> median(const QString& key) const
    {
        QList<double> v = values.value(key);
        if (v.isEmpty())
            return std::nullopt;
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

Figures runAll(const OpeningRun& run, int runs)
{
    Figures f;
    QElapsedTimer spent;
    spent.start();
    while (f.runs < runs && (f.runs == 0 || spent.elapsed() < kBudgetMs)) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList{QStringLiteral("--run")} + run.arguments());
        ++f.runs;
        // The run's own watchdog ends it at its deadline; this one only
        // guards against a run that hangs past it.
        if (!child.waitForFinished((run.patienceSeconds + 60) * 1000)) {
            child.kill();
            child.waitForFinished();
            f.failures << QStringLiteral("a run hung past its deadline");
            break;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3 && parts[0] == "=")
                f.values[QString::fromLatin1(parts[1])] << parts[2].toDouble();
        }
        if (child.exitStatus() == QProcess::NormalExit &&
            child.exitCode() == OpeningRun::kGaveUpExit) {
            f.gaveUpAfter = run.patienceSeconds;
            break;
        }
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            f.failures << QStringLiteral("a run failed (exit code %1)").arg(child.exitCode());
            break;
        }
    }
    return f;
}

// Prints figure lines with their goals and keeps the count of goals missed.
class Report
{
public:
    void section(const QString& title) { std::printf("\n%s\n", qPrintable(title)); }
    // A figure with its goal, or without one (limit empty). A figure that a
    // run gave up on is shown as more than the run's patience.
    void figure(const QString& what, std::optional<double> value, const char* unit,
                std::optional<double> limit, const QString& note = {}, int gaveUpAfter = 0)
    {
        QString line = QStringLiteral("  ") + padded(what, 58);
        if (value)
            line += QStringLiteral("%1 %2").arg(*value, 10, 'f', unit[0] ? 1 : 2).arg(unit);
        else if (gaveUpAfter > 0)
            line += QStringLiteral("> %1 s").arg(gaveUpAfter);
        else
            line += QStringLiteral("%1").arg(QStringLiteral("-"), 10);
        line = padded(line, 76) + QStringLiteral("  ");
        if (limit) {
            const bool ok = value && *value <= *limit;
            line +=
                QStringLiteral("goal <= %1 %2  %3").arg(*limit).arg(unit).arg(ok ? "ok" : "MISSED");
            m_missed += !ok;
        } else {
            line += QStringLiteral("(no goal)");
        }
        if (!note.isEmpty())
            line += QStringLiteral("  ") + note;
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }
    // Failed runs, which count, and a run that gave up, which its figures show.
    void problems(const Figures& f, const QString& what)
    {
        for (const QString& failure : f.failures) {
            std::printf("  FAILED %s: %s\n", qPrintable(what), qPrintable(failure));
            ++m_failed;
        }
        if (f.gaveUpAfter > 0)
            std::printf("  %s: run %d gave up after %d s\n", qPrintable(what), f.runs,
                        f.gaveUpAfter);
    }
    int missed() const { return m_missed; }
    int failed() const { return m_failed; }

private:
    // Pads to a width in terminal columns; CJK characters take two.
    static QString padded(QString text, int columns)
    {
        int width = 0;
        for (const QChar c : text)
            width += c.unicode() >= 0x1100 && c.unicode() != 0x2192 ? 2 : 1;
        if (width < columns)
            text += QString(columns - width, u' ');
        return text;
    }

    int m_missed = 0;
    int m_failed = 0;
};

class OpeningBench
{
public:
    OpeningBench(const Plan& plan, const OpeningCatalogue& small, const OpeningCatalogue& large)
        : m_plan(plan), m_small(small), m_large(large)
    {
    }

    void commands(const QString& engine, int port, const QString& password, bool upgraded);
    void delayed(int port, const QString& password, bool upgraded);
    void memory(bool upgraded);
    const Report& report() const { return m_report; }

private:
    OpeningRun runOf(const OpeningCatalogue& c, bool upgraded) const
    {
        OpeningRun run;
        run.patienceSeconds = kPatienceSeconds;
        run.path = upgraded ? c.upgraded : c.plain;
        run.records = c.records;
        run.newestTitle = c.newestTitle;
        run.oldestTitle = c.oldestTitle;
        return run;
    }
    static QString variant(bool upgraded)
    {
        return upgraded ? QStringLiteral("upgraded") : QStringLiteral("not upgraded");
    }
    static std::optional<double> ratio(std::optional<double> large, std::optional<double> small)
    {
        if (!large || !small || *small <= 0)
            return std::nullopt;
        return *large / *small;
    }

    Plan m_plan;
    OpeningCatalogue m_small;
    OpeningCatalogue m_large;
    Report m_report;
};

// The timed commands at both sizes, on one engine and catalogue variant.
void OpeningBench::commands(const QString& engine, int port, const QString& password, bool upgraded)
{
    OpeningRun smallRun = runOf(m_small, upgraded);
    OpeningRun largeRun = runOf(m_large, upgraded);
    for (OpeningRun* r : {&smallRun, &largeRun}) {
        r->serverPort = port;
        r->password = password;
    }
    const Figures s = runAll(smallRun, m_plan.smallRuns);
    const Figures l = runAll(largeRun, m_plan.largeRuns);

    const QString sn = number(m_small.records);
    const QString ln = number(m_large.records);
    m_report.section(QStringLiteral("%1, %2 catalogue (%3 runs at %4, %5 at %6; medians)")
                         .arg(engine, variant(upgraded))
                         .arg(s.runs)
                         .arg(sn)
                         .arg(l.runs)
                         .arg(ln));
    m_report.problems(s, sn);
    m_report.problems(l, ln);
    const auto goal = [upgraded](double limit) {
        return upgraded ? std::optional<double>(limit) : std::nullopt;
    };
    const struct
    {
        const char* key;
        QString what;
    } opening[] = {
        {"start_ms", QStringLiteral("login accepted → newest on the card")},
        {"reload_ms", QStringLiteral("再読込 → newest on the card")},
        {"all_ms", QStringLiteral("すべてのデータを表示する → first on the card")},
    };
    for (const auto& o : opening) {
        const auto small = s.median(QLatin1String(o.key));
        const auto large = l.median(QLatin1String(o.key));
        m_report.figure(o.what + u' ' + sn, small, "ms", goal(kOpenGoalMs), {}, s.gaveUpAfter);
        m_report.figure(o.what + u' ' + ln, large, "ms", goal(kOpenGoalMs), {}, l.gaveUpAfter);
        m_report.figure(QStringLiteral("  ratio %1 / %2").arg(ln, sn), ratio(large, small), "",
                        goal(kRatioGoal));
    }
    const struct
    {
        const char* key;
        QString what;
    } moves[] = {
        {"first_ms", QStringLiteral("先頭 from the last record → first on the card")},
        {"drag_ms", QStringLiteral("list's scroll bar dragged to the top → first rows")},
    };
    for (const auto& m : moves) {
        m_report.figure(m.what + u' ' + sn, s.median(QLatin1String(m.key)), "ms", std::nullopt, {},
                        s.gaveUpAfter);
        m_report.figure(m.what + u' ' + ln, l.median(QLatin1String(m.key)), "ms", goal(kMoveGoalMs),
                        {}, l.gaveUpAfter);
    }
    const auto mb = [](std::optional<double> kb) {
        return kb ? std::optional<double>(*kb / 1024) : std::nullopt;
    };
    m_report.figure(QStringLiteral("peak memory after start %1").arg(sn),
                    mb(s.median(QStringLiteral("peak_kb_start"))), "MB", std::nullopt);
    m_report.figure(QStringLiteral("peak memory after start %1").arg(ln),
                    mb(l.median(QStringLiteral("peak_kb_start"))), "MB", std::nullopt);
}

// The start at the large size through a proxy that delays every chunk.
void OpeningBench::delayed(int port, const QString& password, bool upgraded)
{
    OpeningRun run = runOf(m_large, upgraded);
    run.kind = OpeningRun::Kind::StartOnly;
    run.serverPort = port;
    run.password = password;
    run.delayMs = kProxyDelayMs;
    run.patienceSeconds = kDelayedPatienceSeconds;
    const Figures f = runAll(run, m_plan.largeRuns);
    m_report.section(QStringLiteral("server through a proxy delaying each chunk %1 ms, %2 "
                                    "catalogue of %3 (%4 runs; medians)")
                         .arg(kProxyDelayMs)
                         .arg(variant(upgraded), number(m_large.records))
                         .arg(f.runs));
    m_report.problems(f, number(m_large.records));
    const auto trips = f.median(QStringLiteral("round_trips"));
    m_report.figure(
        QStringLiteral("login accepted → newest on the card"), f.median(QStringLiteral("start_ms")),
        "ms", upgraded ? std::optional<double>(kDelayedOpenGoalMs) : std::nullopt,
        trips ? QStringLiteral("round trips: %1").arg(*trips) : QString(), f.gaveUpAfter);
}

// Peak memory of a start at the large size, and after the whole list was
// scrolled once.
void OpeningBench::memory(bool upgraded)
{
    OpeningRun run = runOf(m_large, upgraded);
    run.kind = OpeningRun::Kind::Memory;
    const Figures f = runAll(run, 1);
    m_report.section(QStringLiteral("peak memory (VmHWM), embedded engine, %1 catalogue of %2")
                         .arg(variant(upgraded), number(m_large.records)));
    m_report.problems(f, number(m_large.records));
    const auto goal = upgraded ? std::optional<double>(kPeakGoalMb) : std::nullopt;
    const auto mb = [&f](const char* key) {
        const auto kb = f.median(QLatin1String(key));
        return kb ? std::optional<double>(*kb / 1024) : std::nullopt;
    };
    m_report.figure(QStringLiteral("after start"), mb("peak_kb_start"), "MB", goal, {},
                    f.gaveUpAfter);
    const auto step = f.median(QStringLiteral("scroll_step"));
    m_report.figure(
        QStringLiteral("after scrolling the whole list once"), mb("peak_kb_scrolled"), "MB", goal,
        step ? QStringLiteral("(in steps of %1 records, each painted)").arg(*step) : QString(),
        f.gaveUpAfter);
}

int child(const QStringList& arguments)
{
    try {
        return OpeningRun::fromArguments(arguments).exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "opening_bench run: %s\n", e.what());
        return 2;
    }
}

int parent(bool quick)
{
    const Plan plan = quick ? Plan{2000, 8000, 3, 3} : Plan{50000, 200000, 5, 3};
    const QString folder = QStringLiteral(LUXNOTE_BENCH_DATA_DIR);
    const OpeningCatalogue small = OpeningCatalogue::ensure(folder, plan.small);
    const OpeningCatalogue large = OpeningCatalogue::ensure(folder, plan.large);
    std::printf("Opening catalogues of %s and %s photos (about 30 KB pictures)\n",
                qPrintable(number(plan.small)), qPrintable(number(plan.large)));

    OpeningBench bench(plan, small, large);
    for (const bool upgraded : {true, false})
        bench.commands(QStringLiteral("embedded engine"), 0, QString(), upgraded);
    for (const bool upgraded : {true, false})
        bench.memory(upgraded);
    {
        const PrivateServer server(QStringLiteral(LUXNOTE_SOURCE_DIR "/scripts/test-server"),
                                   QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/opening-server"));
        for (const bool upgraded : {true, false})
            bench.commands(QStringLiteral("private server on 127.0.0.1"), server.port(),
                           server.sysdbaPassword(), upgraded);
        for (const bool upgraded : {true, false})
            bench.delayed(server.port(), server.sysdbaPassword(), upgraded);
    }
    const Report& report = bench.report();
    std::printf("\ngoals missed: %d; runs failed: %d\n", report.missed(), report.failed());
    return report.failed() ? 2 : report.missed() ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a runtime folder of the user; a session without one gets a
    // private one, which the runs inherit.
    std::optional<QTemporaryDir> runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtime.emplace();
        qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
    }
    LuxApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!arguments.isEmpty() && arguments.first() == QStringLiteral("--run"))
        return child(arguments.mid(1));
    try {
        return parent(arguments.contains(QStringLiteral("--quick")) ||
                      qEnvironmentVariableIntValue("LUXNOTE_BENCH_QUICK") != 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "opening_bench: %s\n", e.what());
        return 2;
    }
}
