// Reading a typical camera JPEG's Exif data from memory and answering what the import asks
// (orientation, maker, model, date), against libexif parsing the same bytes with its
// default options. Prints both times and the ratio.
#include "TiffBuilder.h"

#include "exif/MemoryStream.h"
#include "exif/TExifInfo.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <libexif/exif-data.h>
#include <map>

using D = TiffBuilder;

namespace {

// About 60 tags over IFD0, Exif, GPS, Interop and IFD1, a 20 KB MakerNote and a thumbnail.
QByteArray CameraJpeg()
{
    TiffBuilder b;
    b.Ascii(D::Ifd0, 0x10E, "                               ").Ascii(D::Ifd0, 0x10F, "Canon");
    b.Ascii(D::Ifd0, 0x110, "Canon EOS 5D Mark IV").Short(D::Ifd0, 0x112, {1});
    b.Rational(D::Ifd0, 0x11A, {{72, 1}}).Rational(D::Ifd0, 0x11B, {{72, 1}});
    b.Short(D::Ifd0, 0x128, {2}).Ascii(D::Ifd0, 0x131, "Firmware Version 1.0.4");
    b.Ascii(D::Ifd0, 0x132, "2019:08:10 14:22:31").Ascii(D::Ifd0, 0x13B, "");
    b.Short(D::Ifd0, 0x213, {2}).Ascii(D::Ifd0, 0x8298, "");
    b.Rational(D::Exif, 0x829A, {{1, 250}}).Rational(D::Exif, 0x829D, {{56, 10}});
    b.Short(D::Exif, 0x8822, {3}).Short(D::Exif, 0x8827, {400}).Short(D::Exif, 0x8830, {2});
    b.Long(D::Exif, 0x8832, {400}).Undefined(D::Exif, 0x9000, "0231");
    b.Ascii(D::Exif, 0x9003, "2019:08:10 14:22:31").Ascii(D::Exif, 0x9004, "2019:08:10 14:22:31");
    b.Ascii(D::Exif, 0x9010, "+09:00").Ascii(D::Exif, 0x9011, "+09:00");
    b.Undefined(D::Exif, 0x9101, QByteArray("\1\2\3\0", 4));
    b.Rational(D::Exif, 0x9201, {{8, 1}}, true).Rational(D::Exif, 0x9202, {{5, 1}});
    b.Rational(D::Exif, 0x9204, {{0, 1}}, true).Rational(D::Exif, 0x9205, {{4, 1}});
    b.Short(D::Exif, 0x9207, {5}).Short(D::Exif, 0x9209, {16}).Rational(D::Exif, 0x920A, {{50, 1}});
    // 20 * 1024 = 20480 bytes, the 20 KB block the function comment counts and the largest value
    // in the TIFF.
    b.Undefined(D::Exif, 0x927C, QByteArray(20 * 1024, '\x11'));
    b.Undefined(D::Exif, 0x9286, QByteArray(264, '\0')).Ascii(D::Exif, 0x9290, "43");
    b.Ascii(D::Exif, 0x9291, "43").Ascii(D::Exif, 0x9292, "43").Undefined(D::Exif, 0xA000, "0100");
    b.Short(D::Exif, 0xA001, {1}).Short(D::Exif, 0xA002, {6720}).Short(D::Exif, 0xA003, {4480});
    b.Rational(D::Exif, 0xA20E, {{6720000, 1418}}).Rational(D::Exif, 0xA20F, {{4480000, 945}});
    b.Short(D::Exif, 0xA210, {2}).Short(D::Exif, 0xA401, {0}).Short(D::Exif, 0xA402, {0});
    b.Short(D::Exif, 0xA403, {0}).Short(D::Exif, 0xA406, {0}).Ascii(D::Exif, 0xA430, "");
    b.Ascii(D::Exif, 0xA431, "012345678901")
        .Rational(D::Exif, 0xA432, {{24, 1}, {70, 1}, {0, 1}, {0, 1}});
    b.Ascii(D::Exif, 0xA434, "EF24-70mm f/2.8L II USM").Ascii(D::Exif, 0xA435, "0000000000");
    b.Byte(D::Gps, 0x0, {2, 3, 0, 0}).Ascii(D::Gps, 0x1, "N");
    b.Rational(D::Gps, 0x2, {{35, 1}, {39, 1}, {2980, 100}}).Ascii(D::Gps, 0x3, "E");
    b.Rational(D::Gps, 0x4, {{139, 1}, {44, 1}, {2870, 100}}).Byte(D::Gps, 0x5, {0});
    b.Rational(D::Gps, 0x6, {{40, 1}}).Rational(D::Gps, 0x7, {{5, 1}, {22, 1}, {31, 1}});
    b.Ascii(D::Gps, 0x12, "WGS-84").Ascii(D::Gps, 0x1D, "2019:08:10");
    b.Ascii(D::Interop, 0x1, "R98").Undefined(D::Interop, 0x2, "0100");
    b.Short(D::Ifd1, 0x103, {6})
        .Rational(D::Ifd1, 0x11A, {{72, 1}})
        .Rational(D::Ifd1, 0x11B, {{72, 1}});
    // The offset is written as 0 because the thumbnail's place is only known after Build; the
    // length, 8000, matches the thumbnail made below.
    b.Short(D::Ifd1, 0x128, {2}).Long(D::Ifd1, 0x201, {0}).Long(D::Ifd1, 0x202, {8000});
    QByteArray tiff = b.Build();
    // The thumbnail follows the TIFF bytes directly, so its offset is the TIFF's size; 8 bytes
    // into a 12-byte TIFF entry (2 tag, 2 type, 4 count) is the value field patched here.
    b.Patch32(tiff, b.RecordOffset(D::Ifd1, 0x201) + 8, quint32(tiff.size()));
    QByteArray thumb("\xFF\xD8", 2);
    // 2 + 7996 + 2 = 8000 bytes, the length declared in IFD1.
    thumb += QByteArray(7996, '\x22') + QByteArray("\xFF\xD9", 2);
    // The 200000 filler bytes after the wrapped data give the buffer a real file's bulk, and both
    // readers are handed all of it.
    return TestJpeg::Wrap(tiff + thumb, true, 6720, 4480) + QByteArray(200000, '\x33');
}

const QByteArray& Jpeg()
{
    // Built on the first call only, with thread-safe initialisation; every later call returns the
    // same bytes.
    static const QByteArray bytes = CameraJpeg();
    return bytes;
}

void BM_TExifInfo(benchmark::State& State)
{
    // Made once outside the loop, so only reading and the four answers are timed; each iteration
    // reads into the same instance.
    TExifInfo info;
    for (auto _ : State) {
        // fromRawData wraps the static bytes without copying, so no per-iteration copy of the
        // buffer is timed.
        MemoryStream stream(QByteArray::fromRawData(Jpeg().constData(), Jpeg().size()));
        info.ReadExifData(stream);
        // DoNotOptimize keeps the compiler from dropping calls whose results are otherwise unused.
        benchmark::DoNotOptimize(info.Orientation());
        benchmark::DoNotOptimize(info.Make());
        benchmark::DoNotOptimize(info.Model());
        benchmark::DoNotOptimize(info.DateTimeOriginalText());
    }
}
BENCHMARK(BM_TExifInfo);

void BM_LibExif(benchmark::State& State)
{
    for (auto _ : State) {
        // A fresh ExifData is allocated and parsed each iteration, so its allocation and, with the
        // unref below, its teardown are in the reference time.
        ExifData* data = exif_data_new_from_data(
            reinterpret_cast<const unsigned char*>(Jpeg().constData()), unsigned(Jpeg().size()));
        benchmark::DoNotOptimize(data);
        exif_data_unref(data);
    }
}
BENCHMARK(BM_LibExif);

// Keeps the time per iteration of each benchmark to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> Times;
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        // Wall time per iteration in the run's unit; neither benchmark sets one, so it is
        // nanoseconds, which main divides by 1000.
        for (const Run& r : Runs)
            Times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(Runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // operator[] yields 0 for a name that never ran, for example one left out by a filter, and the
    // check below then skips the line.
    const double ours = reporter.Times["BM_TExifInfo"], reference = reporter.Times["BM_LibExif"];
    // Example: 2000 ns against 10000 ns prints 2.00 us, 10.00 us and ratio 0.200, inside the 0.25
    // goal.
    if (ours > 0 && reference > 0)
        std::printf("\nTExifInfo %.2f us, libexif %.2f us per file: ratio %.3f (goal <= 0.25)\n",
                    ours / 1000, reference / 1000, ours / reference);
    benchmark::Shutdown();
    return 0;
}
