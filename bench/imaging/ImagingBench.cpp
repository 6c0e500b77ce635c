// The import path and the bitmap turn, each against a reference of the same run:
//   import: JpegDecoder::decodeScaled to 1024x683 and JpegEncoder at quality 90, against
//           QImageReader with a scaled size and QImage::save, on the same 6000x4000 JPEG;
//   turn:   RotateBitmap of a 6000x4000 bitmap, against a memcpy of its 72 MB.
// Prints both ratios and the peak memory each import adds.
#include "imaging/Bitmap24.h"
#include "imaging/JpegDecoder.h"
#include "imaging/JpegEncoder.h"
#include "imaging/RotateBitmap.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <map>
#include <vector>

namespace {

constexpr int CameraWidth = 6000, CameraHeight = 4000;
const QSize ImportSize(1024, 683);

// A smooth sky-to-ground gradient with fine texture and sensor-like noise, so that it
// compresses about as a photo does (a few MB at quality 92), not as a flat test card.
Bitmap24 cameraPicture()
{
    Bitmap24 out(CameraWidth, CameraHeight);
    uint32_t noise = 2463534242u;
    for (int y = 0; y < CameraHeight; ++y) {
        uint8_t* p = out.row(y);
        const double v = double(y) / CameraHeight;
        for (int x = 0; x < CameraWidth; ++x, p += 3) {
            const double u = double(x) / CameraWidth;
            const double texture = 18 * std::sin(x * 0.05 + 3 * std::sin(y * 0.013)) *
                                   std::cos(y * 0.031 + 2 * std::sin(x * 0.007));
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int grain = int(noise % 17) - 8;
            const auto clamp = [](double c) { return uint8_t(std::clamp(c, 0.0, 255.0)); };
            p[0] = clamp(200 - 120 * v + texture + grain);
            p[1] = clamp(90 + 100 * u * (1 - v) + 0.7 * texture + grain);
            p[2] = clamp(60 + 150 * v * u + 0.5 * texture + grain);
        }
    }
    return out;
}

const QByteArray& cameraJpeg()
{
    static const QByteArray bytes = JpegEncoder::encode(cameraPicture(), 92);
    return bytes;
}

QByteArray importOurs(const QByteArray& jpeg)
{
    return JpegEncoder::encode(
        JpegDecoder::decodeScaled(jpeg, ImportSize.width(), ImportSize.height()), 90);
}

QByteArray importQt(const QByteArray& jpeg)
{
    QBuffer in;
    in.setData(jpeg);
    in.open(QIODevice::ReadOnly);
    QImageReader reader(&in, "jpeg");
    reader.setScaledSize(ImportSize);
    const QImage image = reader.read();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (image.size() != ImportSize || !image.save(&buffer, "JPEG", 90))
        std::fprintf(stderr, "Qt's import failed: %s\n", qPrintable(reader.errorString()));
    return out;
}

// A field of /proc/self/status in kB, or -1.
long statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// The most the resident size grew above its level at the start while the work ran, in MB: the
// kernel's high-water mark is reset to the current size first ("5" to clear_refs).
double peakGrowthMb(const std::function<void()>& work)
{
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        return -1;
    reset.close();
    const long before = statusKb("VmRSS");
    work();
    return (statusKb("VmHWM") - before) / 1024.0;
}

void BM_ImportOurs(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(importOurs(cameraJpeg()));
}
BENCHMARK(BM_ImportOurs)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ImportQt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(importQt(cameraJpeg()));
}
BENCHMARK(BM_ImportQt)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_RotateBitmap(benchmark::State& state)
{
    Bitmap24 bitmap = cameraPicture();
    for (auto _ : state) {
        RotateBitmap(bitmap, 0);
        benchmark::DoNotOptimize(bitmap.bits());
    }
}
BENCHMARK(BM_RotateBitmap)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Memcpy(benchmark::State& state)
{
    const Bitmap24 bitmap = cameraPicture();
    std::vector<uint8_t> copy(size_t(bitmap.byteCount()));
    for (auto _ : state) {
        std::memcpy(copy.data(), bitmap.bits(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->MinTime(2);

// Keeps the wall and CPU time per iteration of each benchmark to print the ratios at the end.
// Both are printed: on a shared machine the wall time also counts other processes' turns.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            m_wall[r.run_name.function_name] = r.GetAdjustedRealTime();
            m_cpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const char* label, const std::string& ours, const std::string& reference,
                    double goal)
    {
        if (m_wall[ours] > 0 && m_wall[reference] > 0 && m_cpu[reference] > 0)
            std::printf("%s = %.2f (goal <= %.2f; by CPU time %.2f)\n", label,
                        m_wall[ours] / m_wall[reference], goal, m_cpu[ours] / m_cpu[reference]);
    }

private:
    std::map<std::string, double> m_wall, m_cpu;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::printf("Camera picture: %dx%d, %.1f MB as JPEG (quality 92)\n", CameraWidth, CameraHeight,
                cameraJpeg().size() / 1e6);
    const double full = CameraWidth * double(CameraHeight) * 3 / (1024 * 1024);
    const double oursMb = peakGrowthMb([] { importOurs(cameraJpeg()); });
    const double qtMb = peakGrowthMb([] { importQt(cameraJpeg()); });
    std::printf("Peak memory added by one import: ours %.1f MB, Qt %.1f MB "
                "(a full-size 24-bit bitmap alone is %.1f MB)\n\n",
                oursMb, qtMb, full);
    std::fflush(stdout);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("import ours/qt", "BM_ImportOurs", "BM_ImportQt", 1.15);
    reporter.printRatio("rotate/memcpy", "BM_RotateBitmap", "BM_Memcpy", 8);
    benchmark::Shutdown();
    return 0;
}
