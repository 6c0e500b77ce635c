// Search forms on 50,000 photos, each figure against its reference in the
// same run: a selection on one text condition matched by search forms against
// the same selection matched as typed (from the click on the select button to
// the first record painted; goal at most 1.5x), folding every photo's texts
// (the rate), and posting an edit with the search form kept against the same
// catalogue before the step that keeps them, over alternating rounds (goal at
// most 1.2x).
// Run with QT_QPA_PLATFORM=offscreen.

#include "bench/mainwindow/EditCosts.h"
#include "bench/mainwindow/FrameTimes.h"

#include "bench/support/LargeCatalogue.h"
#include "catalogue/CatalogueVersion.h"
#include "catalogue/PhotoSearchForms.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/SettingsStore.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "controls/TReturnEdit.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "schema/CatalogueUpgrade.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRuns = 7;
constexpr int kPostRounds = 40;
constexpr int kPostMeasures = 3; // rounds of kPostRounds posts, alternating the catalogues

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QByteArray smallPicture()
{
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor(120, 160, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

std::unique_ptr<Database> open(const QString& path)
{
    auto db = std::make_unique<Database>();
    db->setDatabaseName(path);
    db->setParams({QStringLiteral("lc_ctype=UNICODE_FSS"), QStringLiteral("user_name=SYSDBA")});
    db->open();
    return db;
}

// Luxnote's data module and main window on a catalogue, as a user opens it.
struct Session
{
    QTemporaryDir dir;
    SettingsStore store = SettingsStore::atFile(dir.filePath(QStringLiteral("Luxnote.conf")));
    ScriptedPrompter prompter;
    std::unique_ptr<TDTMPhotoDiary> dm;
    std::unique_ptr<TFormPhotoDiary> window;

    explicit Session(const QString& path)
    {
        {
            auto session = store.open();
            session->writeString(SettingsKeys::databaseName(), path);
        }
        prompter.answerLogin(QStringLiteral("SYSDBA"), QString());
        dm = std::make_unique<TDTMPhotoDiary>(store, prompter, dir.path());
        dm->DataModuleCreate();
        if (!dm->IBDataSetPhotoDiary.isActive())
            throw std::runtime_error("the catalogue did not open: " +
                                     prompter.texts().join(u'\n').toStdString());
        window = std::make_unique<TFormPhotoDiary>(*dm);
        window->resize(1024, 728);
        window->show();
        settle();
    }
};

// One text condition selected as typed and by search forms, alternately.
bool selection(TFormPhotoDiary& window, const char* what, QCheckBox* box, TReturnEdit* edit,
               const QString& typed)
{
    window.cxPageControl->setCurrentWidget(window.cxTabSheetCard);
    window.RadioSitei->click();
    box->setChecked(true);
    edit->setText(typed);
    FrameTimes exact;
    FrameTimes folded;
    auto run = [&window](bool fold) {
        window.cxCheckBoxYuragi->setChecked(fold);
        return timed([&window] {
            window.cxButtonSelectData->click();
            QApplication::processEvents();
        });
    };
    run(false); // warm both statements
    run(true);
    QString counts;
    for (int i = 0; i < kRuns; ++i) {
        exact.add(run(false));
        const QString exactCount = window.LabelDataCount->text();
        folded.add(run(true));
        if (i == 0)
            counts = exactCount + QStringLiteral(" / ") + window.LabelDataCount->text();
    }
    const double ratio = folded.median() / exact.median();
    std::printf("\nSelection by %s \"%s\" (%s as typed / folded, %d runs)\n", what,
                qPrintable(typed), qPrintable(counts), kRuns);
    std::printf("  %-40s %s\n", "as typed: click to first record painted",
                qPrintable(exact.summary()));
    std::printf("  %-40s %s\n", "folded: click to first record painted",
                qPrintable(folded.summary()));
    std::printf("  ratio %.2f (goal <= 1.5): %s\n", ratio, ratio <= 1.5 ? "ok" : "MISSED");
    box->setChecked(false);
    window.RadioAllData->click();
    return ratio <= 1.5;
}

// The toolbar's search box: two words, Enter, to the first record painted.
bool searchBox(TFormPhotoDiary& window, const QString& words)
{
    window.cxPageControl->setCurrentWidget(window.cxTabSheetCard);
    FrameTimes times;
    for (int i = 0; i <= kRuns; ++i) {
        window.EditKensaku->setText(words);
        const double ms = timed([&window] {
            emit window.EditKensaku->returnPressed();
            QApplication::processEvents();
        });
        if (i > 0) // the first prepares the statements
            times.add(ms);
    }
    std::printf("\nSearch box \"%s\" (%s, %d runs)\n", qPrintable(words),
                qPrintable(window.LabelDataCount->text()), kRuns);
    std::printf("  %-40s %s  %s\n", "Enter to first record painted", qPrintable(times.summary()),
                times.median() <= 300 ? "ok (<= 0.3 s)" : "MISSED (> 0.3 s)");
    window.RadioAllData->click();
    return times.median() <= 300;
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const QByteArray picture = smallPicture();
        const QString made =
            LargeCatalogue::ensure(QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/search50k.fdb"),
                                   [&picture](int) { return picture; });
        // Every run works on a fresh copy of the catalogue as made (version 1).
        QTemporaryDir work(QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/search-XXXXXX"));
        const QString path = work.filePath(QStringLiteral("search.fdb"));
        if (!QFile::copy(made, path))
            throw std::runtime_error("cannot copy the catalogue");
        {
            CatalogueUpgrade::run(*open(path), {}, CatalogueVersion::kSearchForms - 1);
        }
        // A copy stays one version before the search forms, for the post's reference.
        const QString beforePath = work.filePath(QStringLiteral("before.fdb"));
        if (!QFile::copy(path, beforePath))
            throw std::runtime_error("cannot copy the catalogue");

        double stepMs = 0;
        double foldMs = 0;
        int foldedRows = 0;
        {
            const auto owned = open(path);
            Database& db = *owned;
            // Only the step of the search forms (and the synonyms after it):
            // later steps add work of their own to a post.
            stepMs = timed([&db] { CatalogueUpgrade::run(db, {}, CatalogueVersion::kSynonyms); });
            foldMs = timed([&] {
                for (int n; (n = PhotoSearchForms::foldPending(db, 500)) != 0;)
                    foldedRows += std::max(n, 0);
            });
        }
        std::printf("Search forms for %d photos: upgrade step %.0f ms (rows cleared), "
                    "folding %.0f ms = %.0f photos/s\n",
                    foldedRows, stepMs, foldMs, foldedRows / (foldMs / 1000.0));

        // The two catalogues alternately, so that the machine's other work
        // counts for both alike; the first round only warms.
        EditCosts costs[2]; // with the search forms, before them
        for (int round = 0; round < kPostMeasures + 1; ++round) {
            for (int which = 0; which < 2; ++which) {
                Session member(which == 0 ? path : beforePath);
                const EditCosts measured =
                    EditCosts::measure(*member.dm, *member.window, kPostRounds);
                if (round > 0)
                    costs[which].post.add(measured.post);
            }
        }
        const double postRatio = costs[0].post.median() / costs[1].post.median();
        std::printf("\nPosting an edit through 登録 (%d posts each, %d alternating rounds)\n",
                    kPostRounds * kPostMeasures, kPostMeasures);
        std::printf("  %-40s %s\n", "before the step", qPrintable(costs[1].post.summary()));
        std::printf("  %-40s %s\n", "search form kept", qPrintable(costs[0].post.summary()));
        std::printf("  ratio %.2f (goal <= 1.2): %s\n", postRatio,
                    postRatio <= 1.2 ? "ok" : "MISSED");

        Session after(path);
        TFormPhotoDiary& window = *after.window;
        const bool titleOk = selection(window, "title", window.cxCheckBoxTitle, window.EditTitle,
                                       QStringLiteral("その4999"));
        const bool placeOk = selection(window, "place", window.cxCheckBoxSatueiti,
                                       window.EditSatueiti, QStringLiteral("円山公園 12"));
        const bool boxOk = searchBox(window, QStringLiteral("eos その4999"));
        const bool boxBroadOk = searchBox(window, QStringLiteral("ｃａｎｏｎ 桜並木"));
        if (!after.prompter.finished())
            std::printf("\nunexpected prompts: %s\n",
                        qPrintable(after.prompter.failures().join(u'\n')));
        return titleOk && placeOk && boxOk && boxBroadOk && postRatio <= 1.2 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "search_bench: %s\n", e.what());
        return 2;
    }
}
