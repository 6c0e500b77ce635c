// Others' changes shown live, on the private server, each figure in the same
// run: the time from another member's commit to the change shown on the card
// (median goal 0.5 s, p95 goal 1 s); posting with the change log's triggers
// against the same catalogue one version before them (goal at most 1.3x);
// 1,000 photos committed by another member in one transaction: the time
// until the counter shows them (goal 2 s) and the longest the window's event
// loop stood still meanwhile (goal under 50 ms).
// Run with QT_QPA_PLATFORM=offscreen.

#include "bench/mainwindow/EditCosts.h"
#include "bench/mainwindow/FrameTimes.h"

#include "bench/support/PrivateServer.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/TDBReturnEdit.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueCreator.h"
#include "ui/LuxApplication.h"
#include "ui/ScriptedPrompter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <cstdio>
#include <memory>

namespace {

constexpr int kPhotos = 2000;
constexpr int kLatencyRuns = 40;
constexpr int kPostRounds = 30;
constexpr int kPostMeasures = 3; // rounds of kPostRounds posts, alternating the catalogues
constexpr int kBurst = 1000;

std::unique_ptr<Database> attach(const QString& name, const QString& password)
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(name);
    db->setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA"),
                   QStringLiteral("password=") + password});
    db->open();
    return db;
}

void insertPhotos(Database& db, int from, int count, const QString& shot)
{
    Transaction tr(db);
    SqlStatement st(db, tr);
    st.setSql(QStringLiteral("insert into PHOTODIARY (TOUROKUID, SATUEIBI, REGISTRANT, TITLE) "
                             "values (:ID, :SHOT, 'SYSDBA', :TITLE)"));
    for (int i = 0; i < count; ++i) {
        st.setParam(QStringLiteral("ID"), from + i);
        st.setParam(QStringLiteral("SHOT"), QDateTime::fromString(shot, Qt::ISODate).addSecs(i));
        st.setParam(QStringLiteral("TITLE"), QStringLiteral("写真 %1").arg(from + i));
        st.execute();
    }
    tr.commit();
}

// A catalogue on the server at the given version with kPhotos photos.
QString makeCatalogue(const PrivateServer& server, const QString& folder, int version)
{
    const QString name = server.connectionString(
        folder + u'/' + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb"));
    CatalogueCreator::create({name, QStringLiteral("SYSDBA"), server.sysdbaPassword()}, version);
    insertPhotos(*attach(name, server.sysdbaPassword()), 1, kPhotos,
                 QStringLiteral("2020-01-01T00:00:00"));
    return name;
}

// Luxnote's data module and window on a catalogue, as a member opens it.
struct Member
{
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    ScriptedPrompter prompter;
    std::unique_ptr<TDTMPhotoDiary> dm;
    std::unique_ptr<TFormPhotoDiary> window;

    Member(const QString& name, const QString& password)
    {
        auto session = store.open();
        session->writeString(SettingsKeys::databaseName(), name);
        session->close();
        prompter.answerLogin(QStringLiteral("SYSDBA"), password);
        dm = std::make_unique<TDTMPhotoDiary>(store, prompter, dir.path());
        dm->DataModuleCreate();
        window = std::make_unique<TFormPhotoDiary>(*dm);
        window->show();
        QApplication::processEvents();
    }
};

// Runs the event loop until `done` or `limitMs`; the time it took and the
// longest the loop stood still in between, in milliseconds.
struct Wait
{
    double ms = -1;
    double longestStall = 0;
};
template <typename Done> Wait waitFor(Done done, int limitMs)
{
    Wait out;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    while (clock.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        const qint64 now = clock.nsecsElapsed();
        out.longestStall = std::max(out.longestStall, double(now - last) / 1e6);
        last = now;
        if (done()) {
            out.ms = double(clock.nsecsElapsed()) / 1e6;
            return out;
        }
    }
    return out;
}

bool latency(const QString& name, const QString& password)
{
    Member member(name, password);
    auto other = attach(name, password);
    TDBReturnEdit* title = member.window->DBEdit4;
    FrameTimes shown;
    int missed = 0;
    for (int i = 0; i < kLatencyRuns; ++i) {
        const QString text = QStringLiteral("他の人の変更 %1").arg(i);
        {
            Transaction tr(*other);
            SqlStatement st(*other, tr);
            st.setSql(QStringLiteral("update PHOTODIARY set TITLE = :T where TOUROKUID = :ID"));
            st.setParam(QStringLiteral("T"), text);
            st.setParam(QStringLiteral("ID"), kPhotos);
            st.execute();
            tr.commit();
        }
        const Wait wait = waitFor([&] { return title->text() == text; }, 3000);
        if (wait.ms < 0)
            ++missed;
        else
            shown.add(wait.ms);
        waitFor([] { return false; }, 50 + (i % 5) * 37); // commits at no fixed beat
    }
    const double median = shown.count() ? shown.median() : 1e9;
    const double p95 = shown.count() ? shown.percentile(0.95) : 1e9;
    std::printf("\nAnother member's commit to the change shown on the card (%d runs, %d not "
                "shown in 3 s)\n  %s\n",
                kLatencyRuns, missed, qPrintable(shown.summary()));
    std::printf("  median %.0f ms (goal <= 500): %s;  p95 %.0f ms (goal <= 1000): %s\n", median,
                median <= 500 ? "ok" : "MISSED", p95, p95 <= 1000 ? "ok" : "MISSED");
    return missed == 0 && median <= 500 && p95 <= 1000;
}

bool postCost(const QString& withLog, const QString& withoutLog, const QString& password)
{
    EditCosts costs[2];
    // Alternately, so that the server's warming and the machine's other
    // work count for both alike; the first round only warms.
    for (int round = 0; round < kPostMeasures + 1; ++round) {
        for (int which = 0; which < 2; ++which) {
            Member member(which == 0 ? withLog : withoutLog, password);
            const EditCosts measured = EditCosts::measure(*member.dm, *member.window, kPostRounds);
            if (round == 0)
                continue;
            costs[which].post.add(measured.post);
            costs[which].serverWrite.add(measured.serverWrite);
        }
    }
    const double ratio = costs[0].post.median() / costs[1].post.median();
    std::printf("\nPosting an edit through 登録 (%d posts each)\n", kPostRounds * kPostMeasures);
    std::printf("  %-34s %s\n", "with the change log's triggers",
                qPrintable(costs[0].post.summary()));
    std::printf("  %-34s %s\n", "one version before them", qPrintable(costs[1].post.summary()));
    std::printf("  ratio %.2f (goal <= 1.3): %s\n", ratio, ratio <= 1.3 ? "ok" : "MISSED");
    const double server = costs[0].serverWrite.median() / costs[1].serverWrite.median();
    std::printf("  the server's own update and commit: %.2f ms with, %.2f ms without, ratio %.2f\n",
                costs[0].serverWrite.median(), costs[1].serverWrite.median(), server);
    return ratio <= 1.3;
}

bool burst(const QString& name, const QString& password)
{
    Member member(name, password);
    member.window->cxPageControl->setCurrentWidget(member.window->cxTabSheetList);
    QApplication::processEvents();
    auto other = attach(name, password);
    const int looksBefore = member.dm->liveChanges.looks();
    const QString expected = QStringLiteral("%1 / %2").arg(kPhotos + kBurst).arg(kPhotos + kBurst);
    // Older than every photo: the one shown moves down by all of them.
    insertPhotos(*other, kPhotos + 1, kBurst, QStringLiteral("2019-01-01T00:00:00"));
    const Wait wait = waitFor([&] { return member.window->LabelRecNo->text() == expected; }, 10000);
    // The rest of the work the event brings, painting included.
    const Wait after = waitFor([] { return false; }, 300);
    const double stall = std::max(wait.longestStall, after.longestStall);
    const int looks = member.dm->liveChanges.looks() - looksBefore;
    std::printf("\n%d photos committed by another member in one transaction (list shown)\n",
                kBurst);
    std::printf("  commit to counter %s: %.0f ms (goal <= 2000): %s\n", qPrintable(expected),
                wait.ms, wait.ms >= 0 && wait.ms <= 2000 ? "ok" : "MISSED");
    std::printf("  longest stall of the window %.1f ms (goal < 50): %s;  refreshes: %d\n", stall,
                stall < 50 ? "ok" : "MISSED", looks);
    return wait.ms >= 0 && wait.ms <= 2000 && stall < 50;
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    LuxApplication app(argc, argv);
    QTemporaryDir work;
    const PrivateServer server(QStringLiteral(LUXNOTE_SOURCE_DIR "/scripts/test-server"),
                               work.filePath(QStringLiteral("server")));
    const QString folder = work.filePath(QStringLiteral("server/data"));
    const QString withLog = makeCatalogue(server, folder, CatalogueVersion::kChangeLog);
    const QString withoutLog = makeCatalogue(server, folder, CatalogueVersion::kChangeLog - 1);
    std::printf("Live updates on the private server, catalogues of %d photos\n", kPhotos);
    int missed = 0;
    missed += latency(withLog, server.sysdbaPassword()) ? 0 : 1;
    missed += postCost(withLog, withoutLog, server.sysdbaPassword()) ? 0 : 1;
    missed += burst(withLog, server.sysdbaPassword()) ? 0 : 1;
    std::printf("\ngoals missed: %d\n", missed);
    return missed ? 1 : 0;
}
