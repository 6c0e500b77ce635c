/*
 * Google Benchmark cases for the built-in report. Lists of 1,000 in-memory photo records are
 * prepared and exported to PDF with pictures of different grain, dpi and quality, against a
 * text-only reference. A list of 8 MB originals reports its peak resident memory, and one record's
 * very long memo checks that layout time grows linearly. records builds each case's data outside
 * the timed loop, photo paints its pictures, and main starts a QApplication on the offscreen
 * platform before running the registered cases.
 */
#include "LargePictureData.h"

#include "report/MemoryReportData.h"
#include "report/PdfExporter.h"
#include "report/Report.h"
#include "report/ReportLayouter.h"
#include "report/ReportUnits.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {
// Field names of the in-memory data set; records fills only six of them plus GAZOU, the one field
// named in the set passed beside them.
const QStringList PhotoFields{"BIKOU",     "CAMERA",        "DIRNAME",     "FILENAME",   "GAZOU",
                              "HOZONBI",   "JUUYOU",        "MAKER",       "OKINIIRI",   "OUBOBI",
                              "OUBOSAKI",  "OUBOSAKUHINKA", "OUBOTHEME",   "OUBOTITLE",  "SATUEIBI",
                              "SATUEISHA", "SATUEITI",      "SATUEIYOUSI", "SIMEKIRIBI", "THEME",
                              "KEYWORD",   "TITLE",         "REGISTRANT",  "TOUROKUID"};

// A photo-like picture: gradient, shapes and optional grain (a uniform
// +-grain per pixel), as a stored picture (800 pixels wide, quality 90).
QByteArray photo(int seed, int grain)
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 800, 600);
    g.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 160, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 37 + 140) % 360, 200, 80));
    p.fillRect(image.rect(), g);
    // The same generator then drives the grain loop, so one seed and grain give the same bytes
    // every run.
    QRandomGenerator rng(seed);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(rng.bounded(360), 200, rng.bounded(80, 255)));
        p.drawEllipse(QPoint(rng.bounded(800), rng.bounded(600)), rng.bounded(10, 120),
                      rng.bounded(10, 90));
    }
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // bounded's upper end is exclusive, so grain 4 adds -4..4, the same amount to all
            // three channels; a 253 channel plus 4 clamps to 255. Grain 0 draws nothing.
            const int n = grain > 0 ? rng.bounded(-grain, grain + 1) : 0;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255),
                           qBound(0, qBlue(c) + n, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

std::unique_ptr<MemoryReportData> records(int count, bool pictures, int grain = 4)
{
    auto data =
        std::make_unique<MemoryReportData>("frxDBDataset1", PhotoFields, QSet<QString>{"GAZOU"});
    // Only 50 pictures are painted, reused by i % 50.
    QList<QByteArray> photos;
    if (pictures)
        for (int i = 0; i < 50; ++i)
            photos.append(photo(i, grain));
    for (int i = 0; i < count; ++i) {
        QHash<QString, QVariant> row;
        // Days cycle 1 to 9: record 10 gets day 10 % 9 + 1 = 2.
        row["SATUEIBI"] = QStringLiteral("2024年5月%1日(金) 09:15:00").arg(i % 9 + 1);
        row["SATUEITI"] = QStringLiteral("上高地 河童橋 %1").arg(i);
        row["THEME"] = QStringLiteral("風景");
        row["TITLE"] = QStringLiteral("朝焼けの穂高連峰 %1").arg(i);
        row["DIRNAME"] = QStringLiteral("D:\\写真\\2024\\05");
        row["FILENAME"] = QStringLiteral("IMG_%1.JPG").arg(1000 + i);
        if (pictures) // distinct byte arrays, as records from a database would be
            row["GAZOU"] =
                QByteArray(photos[i % photos.size()].constData(), photos[i % photos.size()].size());
        data->appendRow(row);
    }
    return data;
}

void prepareAndExport(benchmark::State& state, bool pictures, int grain,
                      const PdfOptions& options = {})
{
    auto data = records(1000, pictures, grain);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    const Report report;
    qint64 pages = 0;
    for (auto _ : state) {
        // Preparing and exporting are both inside the timed loop; the same file path is
        // overwritten each iteration.
        const PreparedReport prepared = report.prepare(data.get());
        PdfExporter::exportPdf(prepared, path, options);
        pages += prepared.pages.size();
        // Set anew each iteration, so it reports the last iteration's size per page.
        state.counters["pdf_kb_per_page"] =
            QFileInfo(path).size() / 1024.0 / static_cast<double>(prepared.pages.size());
    }
    // kIsRate divides the summed pages by the elapsed time, giving pages per second.
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

// Pictures with a strong grain: the hardest case for the PDF's size.
void BM_BuiltInList1000WithPictures(benchmark::State& state)
{
    prepareAndExport(state, true, 4);
}
void BM_BuiltInList1000SmoothPictures(benchmark::State& state)
{
    prepareAndExport(state, true, 0);
}
// The same at 300 dpi and quality 50, to compare the two knobs.
void BM_BuiltInList1000Pictures300Dpi(benchmark::State& state)
{
    PdfOptions options;
    options.pictureDpi = 300;
    options.pictureQuality = 50;
    prepareAndExport(state, true, 4, options);
}
// The reference in the same run: the same list without pictures.
void BM_BuiltInList1000TextOnly(benchmark::State& state)
{
    prepareAndExport(state, false, 0);
}

// Resident memory figures of /proc/self/status, in MB ("VmRSS", "VmHWM").
double statusMb(const char* name)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmHWM:   204800 kB": skipping the name and its colon, trimming and taking
    // the first word gives 204800 kB, and 204800 / 1024 = 200 MB. A missing file or field gives
    // -1.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// 1,000 records whose pictures are 8 MB camera originals: the preview's
// first pages and the whole PDF. Reports the peak resident memory above the
// start (the goal is under 400 MB).
void BM_BuiltInList1000Originals8MB(benchmark::State& state)
{
    // 8 << 20 is 8,388,608 bytes, for a 4000 x 3000 image.
    LargePictureData data(1000, LargePictureData::original(4000, 3000, 8 << 20));
    QTemporaryDir dir;
    const QString path = dir.filePath("originals.pdf");
    const Report report;
    // Taken before the peak is reset; if clear_refs cannot be opened, VmHWM stays the process's
    // peak since its start.
    const double start = statusMb("VmRSS");
    QFile clear("/proc/self/clear_refs"); // restart the peak here
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    qint64 pages = 0;
    for (auto _ : state) {
        const PreparedReport prepared = report.prepare(&data);
        PdfExporter::exportPdf(prepared, path);
        pages += prepared.pages.size();
    }
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    state.counters["peak_mb_above_start"] = statusMb("VmHWM") - start;
}

void BM_Prepare1000(benchmark::State& state)
{
    auto data = records(1000, true);
    const Report report;
    // DoNotOptimize keeps the prepared report from being discarded as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(report.prepare(data.get()));
}

// One record whose text runs over thousands of pages: the layout's time
// should grow with the text's length (linear), not with length x pages.
void BM_LongTextOverManyPages(benchmark::State& state)
{
    using ReportUnits::mmToPx;
    ReportPage page;
    page.setup.paperWidth = 100;
    page.setup.paperHeight = 60;
    // A 100 x 60 mm page with 10 mm margins leaves 80 x 40 mm for the growing band, so the text
    // spans many pages.
    page.setup.marginLeft = page.setup.marginTop = page.setup.marginRight =
        page.setup.marginBottom = 10;
    ReportBand band;
    band.kind = BandKind::MasterData;
    band.name = "Data";
    band.dataSet = "rows";
    band.height = mmToPx(10);
    band.canGrow = true;
    QStringList lines;
    // One line per unit of the argument, "L1" to "Ln", all in one memo that stretches.
    for (int i = 1; i <= state.range(0); ++i)
        lines << QStringLiteral("L%1").arg(i);
    ReportObject memo = ReportObject::memo("DataMemo", QRectF(0, 0, mmToPx(20), mmToPx(5)),
                                           lines.join('\n'), ReportFont{});
    memo.stretch = true;
    band.objects.append(memo);
    page.bands.append(band);
    ReportTemplate tpl;
    tpl.pages.append(page);
    MemoryReportData rows("rows", {"N"});
    rows.appendRow({{"N", 1}});
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportLayouter::layout(tpl, &rows, {}));
    // The argument becomes N, so the oN fit below compares the three lengths.
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_LongTextOverManyPages)
    ->Unit(benchmark::kMillisecond)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(80000)
    ->Complexity(benchmark::oN);
// Each of these runs a fixed number of iterations instead of letting the library choose one.
BENCHMARK(BM_BuiltInList1000WithPictures)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuiltInList1000SmoothPictures)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuiltInList1000Pictures300Dpi)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuiltInList1000TextOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BuiltInList1000Originals8MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Prepare1000)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when QApplication is built, so the variable must be set first;
    // a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Parses the benchmark's own flags, such as filters, before the registered cases run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Returns 0 whatever the cases measured.
    return 0;
}
