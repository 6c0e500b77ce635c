// The Exif detail report of a typical camera file, from the call to the filled memo (our
// reader, the general reader twice, the twenty lines), beside our reader alone reading the
// same file and answering the same properties. Goal: the report under 10 ms.
#include "TiffBuilder.h"

#include "exif/TExifInfo.h"
#include "exifview/ExifDetailReport.h"
#include "exifview/TFormExifInfo.h"
#include "ui/ScriptedPrompter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using D = TiffBuilder;

namespace {

// Set by main to the written file before any benchmark runs; both benchmarks read the file from
// disk through it.
QString Path;

// About 50 tags over IFD0, Exif, GPS, Interop and IFD1, a 20 KB maker note and a thumbnail,
// in front of a real 1600 x 1200 picture.
QByteArray CameraJpeg()
{
    TiffBuilder b;
    b.Ascii(D::Ifd0, 0x10F, "Canon").Ascii(D::Ifd0, 0x110, "Canon EOS 5D Mark IV");
    b.Short(D::Ifd0, 0x112, {1}).Rational(D::Ifd0, 0x11A, {{72, 1}});
    b.Rational(D::Ifd0, 0x11B, {{72, 1}}).Short(D::Ifd0, 0x128, {2});
    b.Ascii(D::Ifd0, 0x131, "Firmware Version 1.0.4").Ascii(D::Ifd0, 0x132, "2019:08:10 14:22:31");
    b.Short(D::Ifd0, 0x213, {2});
    b.Rational(D::Exif, 0x829A, {{1, 250}}).Rational(D::Exif, 0x829D, {{56, 10}});
    b.Short(D::Exif, 0x8822, {3}).Short(D::Exif, 0x8827, {400}).Short(D::Exif, 0x8830, {2});
    b.Undefined(D::Exif, 0x9000, "0231").Ascii(D::Exif, 0x9003, "2019:08:10 14:22:31");
    b.Ascii(D::Exif, 0x9004, "2019:08:10 14:22:31").Ascii(D::Exif, 0x9010, "+09:00");
    b.Undefined(D::Exif, 0x9101, QByteArray("\1\2\3\0", 4));
    b.Rational(D::Exif, 0x9201, {{8, 1}}, true).Rational(D::Exif, 0x9202, {{5, 1}});
    b.Rational(D::Exif, 0x9204, {{-1, 3}}, true).Rational(D::Exif, 0x9205, {{4, 1}});
    b.Short(D::Exif, 0x9207, {5}).Short(D::Exif, 0x9208, {1}).Short(D::Exif, 0x9209, {16});
    // 20 * 1024 = 20480 bytes of 'M', the 20 KB maker note of the function comment.
    b.Rational(D::Exif, 0x920A, {{50, 1}}).Undefined(D::Exif, 0x927C, QByteArray(20 * 1024, 'M'));
    b.Undefined(D::Exif, 0x9286, QByteArray(264, '\0')).Ascii(D::Exif, 0x9290, "43");
    b.Undefined(D::Exif, 0xA000, "0100").Short(D::Exif, 0xA001, {1});
    b.Short(D::Exif, 0xA002, {6720}).Short(D::Exif, 0xA003, {4480});
    b.Rational(D::Exif, 0xA20E, {{6720000, 1418}}).Rational(D::Exif, 0xA20F, {{4480000, 945}});
    b.Short(D::Exif, 0xA210, {2}).Short(D::Exif, 0xA401, {0}).Short(D::Exif, 0xA402, {0});
    b.Short(D::Exif, 0xA403, {0}).Short(D::Exif, 0xA406, {0});
    b.Ascii(D::Exif, 0xA434, "EF24-70mm f/2.8L II USM");
    b.Byte(D::Gps, 0x0, {2, 3, 0, 0}).Ascii(D::Gps, 0x1, "N");
    b.Rational(D::Gps, 0x2, {{35, 1}, {39, 1}, {2980, 100}}).Ascii(D::Gps, 0x3, "E");
    b.Rational(D::Gps, 0x4, {{139, 1}, {44, 1}, {2870, 100}}).Byte(D::Gps, 0x5, {0});
    b.Rational(D::Gps, 0x6, {{40, 1}}).Ascii(D::Gps, 0x12, "WGS-84");
    b.Ascii(D::Interop, 0x1, "R98").Undefined(D::Interop, 0x2, "0100");
    b.Short(D::Ifd1, 0x103, {6}).Long(D::Ifd1, 0x201, {0}).Long(D::Ifd1, 0x202, {8000});
    QByteArray tiff = b.Build();
    // The offset entry held 0 until Build fixed the layout; the thumbnail follows the TIFF
    // directly, so its offset is the TIFF's size, written into the value field 8 bytes into the
    // 12-byte entry.
    b.Patch32(tiff, b.RecordOffset(D::Ifd1, 0x201) + 8, quint32(tiff.size()));
    // 2 + 7996 + 2 = 8000 bytes, the length in IFD1; the closing pair can go through a plain C
    // string because it holds no zero byte.
    const QByteArray thumb = QByteArray("\xFF\xD8", 2) + QByteArray(7996, '\x22') + "\xFF\xD9";
    return TestJpeg::WithExif(TestJpeg::Real(1600, 1200), tiff + thumb);
}

void BM_Report(benchmark::State& State)
{
    // All four objects are made once outside the loop, so each iteration times the check and the
    // fill, not their construction.
    TExifInfo info;
    TFormExifInfo form;
    ScriptedPrompter prompter; // fill() never asks
    ExifDetailReport report(info, form, prompter);
    for (auto _ : State) {
        // The check is inside the timed loop, so its cost counts; SkipWithError marks the run
        // failed if the file has no Exif.
        if (!info.IsExif(Path))
            State.SkipWithError("no Exif");
        report.fill(Path);
        // Keeps the filled lines from being treated as unused.
        benchmark::DoNotOptimize(form.Lines());
    }
}
// With milliseconds as the unit, the times stored by the reporter are already in ms, as main
// prints them.
BENCHMARK(BM_Report)->Unit(benchmark::kMillisecond);

void BM_ReaderAlone(benchmark::State& State)
{
    TExifInfo info;
    for (auto _ : State) {
        if (!info.IsExif(Path))
            State.SkipWithError("no Exif");
        info.SetImageFileName(Path);
        // DoNotOptimize keeps each answer from being dropped as unused.
        benchmark::DoNotOptimize(info.DateTimeOriginalText());
        benchmark::DoNotOptimize(info.Make());
        benchmark::DoNotOptimize(info.ExposureTime().Value());
        benchmark::DoNotOptimize(info.MeteringModeText());
        benchmark::DoNotOptimize(info.GPSLatitude(2).Value());
    }
}
BENCHMARK(BM_ReaderAlone)->Unit(benchmark::kMillisecond);

// Keeps the mean time of each run for the closing line.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& run : Runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char** argv)
{
    // Without a display, the offscreen platform lets QApplication start; a value already set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The folder and file are removed when dir is destroyed at the end of main, after all
    // benchmarks.
    QTemporaryDir dir;
    Path = dir.filePath("camera.jpg");
    QFile file(Path);
    // A file that cannot be opened or written ends the program with 1 before any benchmark runs.
    if (!file.open(QIODevice::WriteOnly) || file.write(CameraJpeg()) < 0)
        return 1;
    file.close();

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A name that never ran reads as 0 and suppresses the line; for example 4 ms against 0.5 ms
    // prints ratio 8.0.
    const double report = reporter.Times["BM_Report"], reader = reporter.Times["BM_ReaderAlone"];
    if (report > 0 && reader > 0)
        std::printf("report %.3f ms (goal under 10 ms), reader alone %.3f ms, ratio %.1f\n", report,
                    reader, report / reader);
    return 0;
}
