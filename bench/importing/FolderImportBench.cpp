// The folder import, each figure printed with its goal and measured in this run:
// - 200 camera-like JPEGs of 24 megapixels (6000 x 4000, Exif, every fifth
//   with orientation 6) reduced to 1024: photos per second with both cores,
//   with one worker thread (goal: both at least 1.7 times one), and two
//   processes of Qt's scaled reading (QImageReader::setScaledSize, turned
//   with QImage::transformed, encoded at quality 90) side by side on the
//   same files (goal: ours at least 0.9 times theirs);
// - the peak memory of the import's process (goal: at most 400 MB);
// - a folder of 1,000 files the catalogue has, passed over: the cost per file
//   beyond reading and hashing it (goal: at most 1 ms).
// Each import runs in a child process of its own, on a new catalogue, so its
// peak memory is its own. Run with QT_QPA_PLATFORM=offscreen.

#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "imaging/Bitmap24.h"
#include "imaging/JpegEncoder.h"
#include "importing/FolderImport.h"
#include "importing/FolderScan.h"
#include "importing/PhotoFile.h"
#include "schema/CatalogueCreator.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

// kPhotos also divides the timings into rates in main, and kSmallFiles divides the passing-over
// time into a per-file cost.
constexpr int kPhotos = 200;
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kSmallFiles = 1000;

// An Exif APP1 segment in little-endian TIFF: Make, Model, Orientation in
// IFD0, and DateTimeOriginal in the Exif IFD.
QByteArray exifSegment(int orientation, int index)
{
    // The 8-byte TIFF header ends with the offset of IFD0, 8, so IFD0 follows it directly.
    QByteArray tiff("II\x2A\x00\x08\x00\x00\x00", 8);
    const QByteArray make("Tavrin\0", 7);
    const QByteArray model("LX-24\0", 6);
    // Index 125 gives day field 01, minute 02 and second 05; the string plus its zero is 20 bytes,
    // and each index below 3600 gets its own time, so all 200 photos differ.
    const QByteArray date = QStringLiteral("2023:06:%1 10:%2:%3")
                                .arg(1 + index / 3600 % 28, 2, 10, QLatin1Char('0'))
                                .arg(index / 60 % 60, 2, 10, QLatin1Char('0'))
                                .arg(index % 60, 2, 10, QLatin1Char('0'))
                                .toLatin1() +
                            '\0';
    auto u16 = [](QByteArray& b, int v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    auto u32 = [](QByteArray& b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    // IFD0 at 8: 4 entries (12 bytes each) + count + next = 54 bytes; data after.
    const quint32 ifd0 = 8, dataStart = ifd0 + 2 + 4 * 12 + 4;
    // dataStart = 8 + 2 + 48 + 4 = 62, so make sits at 62, model at 70, the Exif IFD at 78 and the
    // date at 78 + 2 + 12 + 4 = 96; every offset is even.
    const quint32 makeAt = dataStart, modelAt = makeAt + 8, exifIfd = modelAt + 8;
    const quint32 dateAt = exifIfd + 2 + 12 + 4;
    u16(tiff, 4);
    u16(tiff, 0x010F), u16(tiff, 2), u32(tiff, quint32(make.size())), u32(tiff, makeAt);
    u16(tiff, 0x0110), u16(tiff, 2), u32(tiff, quint32(model.size())), u32(tiff, modelAt);
    // A single 2-byte value fits the 4-byte value field itself, so it is written there and padded
    // with two zero bytes.
    u16(tiff, 0x0112), u16(tiff, 3), u32(tiff, 1), u16(tiff, orientation), u16(tiff, 0);
    u16(tiff, 0x8769), u16(tiff, 4), u32(tiff, 1), u32(tiff, exifIfd);
    u32(tiff, 0);
    // Padding the 7-byte make to 8 and the 6-byte model to 8 keeps the bytes at 62, 70 and 78
    // where the offsets above say.
    tiff.append(make).append('\0');
    tiff.append(model).append(QByteArray(2, '\0'));
    u16(tiff, 1);
    // The 20-byte date is stored at 96, right after this IFD's entry and its zero next offset.
    u16(tiff, 0x9003), u16(tiff, 2), u32(tiff, quint32(date.size())), u32(tiff, dateAt);
    u32(tiff, 0);
    tiff.append(date);
    QByteArray app1("\xFF\xE1", 2);
    // The segment length counts its own 2 bytes, the 6-byte identifier and the TIFF, here 116
    // bytes, giving 124; it is written high byte first.
    const int length = 2 + 6 + int(tiff.size());
    app1.append(char(length >> 8)).append(char(length & 0xFF));
    app1.append("Exif\0\0", 6).append(tiff);
    return app1;
}

// A camera-like picture: a scene of smooth shapes with sensor noise, so the
// compressed size is a camera's (several MB), different for every index.
QByteArray cameraJpeg(int index)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    QPainter p(&image);
    // A seed derived from the index makes each picture different yet the same on every run.
    QRandomGenerator random(quint32(index) * 7919u + 1u);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor::fromHsv(int(random.bounded(360)), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(int(random.bounded(360)), 160, 90));
    p.fillRect(image.rect(), sky);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(int(random.bounded(360)), int(random.bounded(256)),
                                   int(random.bounded(256))));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(int(random.bounded(kWidth)), int(random.bounded(kHeight))),
                      int(random.bounded(50, 900)), int(random.bounded(50, 900)));
    }
    p.end();
    // The loop below writes all three bytes of every pixel of every row.
    Bitmap24 bitmap = Bitmap24::forOverwrite(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        const uchar* from = image.constScanLine(y);
        uchar* to = bitmap.row(y);
        for (int x = 0; x < kWidth; ++x) {
            // One noise value from -8 to 8 is added to all three channels of a pixel, with the
            // result clamped to 0..255.
            const int noise = int(random.bounded(17)) - 8;
            // Bitmap24 is BGR.
            to[3 * x + 0] = uchar(std::clamp(from[3 * x + 2] + noise, 0, 255));
            to[3 * x + 1] = uchar(std::clamp(from[3 * x + 1] + noise, 0, 255));
            to[3 * x + 2] = uchar(std::clamp(from[3 * x + 0] + noise, 0, 255));
        }
    }
    const QByteArray jpeg = JpegEncoder::encode(bitmap, 92);
    // The Exif segment goes right after the first two bytes of the encoded JPEG; every fifth
    // index, 40 of the 200, gets orientation 6, the others 1.
    return jpeg.left(2) + exifSegment(index % 5 == 0 ? 6 : 1, index) + jpeg.mid(2);
}

QString ensurePhotos()
{
    // Generated files are kept between runs in the folder named by the build; the marker is
    // written only after every file, so an interrupted generation is redone.
    const QString folder = QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/import24mp");
    QDir().mkpath(folder);
    const QString marker = folder + QStringLiteral("/complete");
    if (QFile::exists(marker))
        return folder;
    std::printf("making %d JPEGs of %d x %d (once)...\n", kPhotos, kWidth, kHeight);
    std::fflush(stdout);
    std::atomic<int> next{0};
    auto work = [&] {
        // The shared atomic counter hands each index to exactly one of the two threads; a thread
        // stops once the next index reaches kPhotos.
        for (int i = next++; i < kPhotos; i = next++) {
            QFile file(folder + QStringLiteral("/DSC%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
            file.write(cameraJpeg(i));
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    QFile(marker).open(QIODevice::WriteOnly);
    return folder;
}

QString ensureSmallFiles()
{
    const QString folder = QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/import1000");
    QDir().mkpath(folder);
    const QString marker = folder + QStringLiteral("/complete");
    if (QFile::exists(marker))
        return folder;
    for (int i = 0; i < kSmallFiles; ++i) {
        QImage image(640, 480, QImage::Format_RGB888);
        image.fill(QColor::fromHsv(i % 360, 100 + i % 150, 60 + i % 190));
        QPainter(&image).drawText(40, 40, QString::number(i));
        QFile file(folder + QStringLiteral("/S%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        file.open(QIODevice::WriteOnly);
        image.save(&file, "JPEG", 90);
    }
    QFile(marker).open(QIODevice::WriteOnly);
    return folder;
}

// VmHWM is the process's peak resident size in kB; -1 if the line is not found.
qint64 peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Child: one import on a new catalogue (then, with `twice`, the same again
// timed). Prints "seconds peakKb imported".
int childImport(const QString& folder, int threads, bool twice)
{
    const ClientShutdown shutdown;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    // A new catalogue in a temporary folder for each child, so no earlier run's photos are already
    // stored.
    CatalogueCreator::create({path, QStringLiteral("SYSDBA"), QString()});
    Database db;
    db.setDatabaseName(path);
    db.setParams({QStringLiteral("lc_ctype=UTF8"), QStringLiteral("user_name=SYSDBA")});
    db.open();
    const QStringList files = FolderScan::files(folder, false);
    double seconds = 0;
    int imported = 0;
    // With twice, the first run stores the files and the second passes over them; only the last
    // run's time and count are kept, as each run overwrites them.
    for (int run = 0; run < (twice ? 2 : 1); ++run) {
        ImportValues values;
        FolderImport import(db, values);
        import.setThreadCount(threads);
        QEventLoop loop;
        QObject::connect(&import, &FolderImport::finished, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        import.start(files);
        // If the import is no longer running after start, exec is not entered, since a quit sent
        // before exec would not end it.
        if (import.isRunning())
            loop.exec();
        seconds = double(clock.nsecsElapsed()) / 1e9;
        imported = int(import.report().importedIds().size());
        if (!import.failure().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(import.failure()));
    }
    db.close();
    std::printf("%.3f %lld %d\n", seconds, peakKb(), imported);
    return 0;
}

// Child: Qt's scaled path on every `of`-th file from `first`.
int childQtScaled(const QString& folder, int first, int of)
{
    const QStringList files = FolderScan::files(folder, false);
    for (int i = first; i < files.size(); i += of) {
        QImageReader reader(files.at(i));
        // Auto transform is off so the turn is the explicit transformed call below.
        reader.setAutoTransform(false);
        const QSize size = reader.size();
        // Width 1024 with the height kept in proportion: 4000 * 1024 / 6000 = 682 in integer
        // division.
        reader.setScaledSize(QSize(1024, size.height() * 1024 / size.width()));
        QImage image = reader.read();
        // Every fifth is orientation 6, as the files were made.
        if (i % 5 == 0)
            image = image.transformed(QTransform().rotate(90));
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
    }
    // The zero line keeps the output in parse's three-field form; the parent times these children
    // with its own clock.
    std::printf("%.3f 0 0\n", 0.0);
    return 0;
}

struct ChildResult
{
    double seconds = 0;
    qint64 peakKb = 0;
    int imported = 0;
};

ChildResult parse(const QByteArray& out)
{
    // Only the last output line counts; fewer than three fields give an all-zero result.
    const QList<QByteArray> parts = out.trimmed().split('\n').constLast().split(' ');
    if (parts.size() < 3)
        return {};
    return {parts[0].toDouble(), parts[1].toLongLong(), parts[2].toInt()};
}

ChildResult runChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    return parse(child.readAllStandardOutput());
}

// Reading and hashing the files, on `threads` threads: what skipping cannot go below.
double readAndHash(const QStringList& files, int threads)
{
    QElapsedTimer clock;
    clock.start();
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // Same hand-out as in ensurePhotos: each file is read and hashed by exactly one
            // worker.
            for (int i = next++; i < files.size(); i = next++)
                PhotoFile::sha256(PhotoFile::read(files.at(i)));
        });
    for (std::thread& w : workers)
        w.join();
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Child modes: --import folder threads, with any fifth argument turning on the second run;
    // --qt-scaled folder first step.
    if (args.size() >= 4 && args.at(1) == QLatin1String("--import"))
        return childImport(args.at(2), args.at(3).toInt(), args.size() > 4);
    if (args.size() >= 5 && args.at(1) == QLatin1String("--qt-scaled"))
        return childQtScaled(args.at(2), args.at(3).toInt(), args.at(4).toInt());

    const QString photos = ensurePhotos();
    // At least 2 threads even where fewer cores are reported; the line below prints the reported
    // count.
    const int cores = std::max(2, QThread::idealThreadCount());
    std::printf("folder import of %d JPEGs of %d x %d reduced to 1024, %d cores\n", kPhotos, kWidth,
                kHeight, QThread::idealThreadCount());

    const ChildResult both = runChild({QStringLiteral("--import"), photos, QString::number(cores)});
    const ChildResult one = runChild({QStringLiteral("--import"), photos, QStringLiteral("1")});
    QElapsedTimer clock;
    clock.start();
    // The two children take the even and odd positions of the list; the clock covers both from
    // their start until the slower one ends.
    QProcess first, second;
    first.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--qt-scaled"), photos, QStringLiteral("0"), QStringLiteral("2")});
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--qt-scaled"), photos, QStringLiteral("1"), QStringLiteral("2")});
    first.waitForFinished(-1);
    second.waitForFinished(-1);
    const double qtSeconds = double(clock.nsecsElapsed()) / 1e9;

    const double bothRate = kPhotos / both.seconds;
    const double oneRate = kPhotos / one.seconds;
    const double qtRate = kPhotos / qtSeconds;
    std::printf("both cores:            %6.2f photos/s (%d imported, %.1f s)\n", bothRate,
                both.imported, both.seconds);
    std::printf("one worker:            %6.2f photos/s (%.1f s)\n", oneRate, one.seconds);
    std::printf("Qt scaled, 2 processes: %5.2f photos/s (%.1f s)\n", qtRate, qtSeconds);
    std::printf("both cores / one worker:      %.2f (goal >= 1.70) %s\n", bothRate / oneRate,
                bothRate / oneRate >= 1.7 ? "ok" : "MISSED");
    std::printf("both cores / Qt 2 processes:  %.2f (goal >= 0.90) %s\n", bothRate / qtRate,
                bothRate / qtRate >= 0.9 ? "ok" : "MISSED");
    // peakKb is in kB: the goal of 400 MB is 409600 kB.
    std::printf("peak memory of the import:    %.0f MB (goal <= 400 MB) %s (one worker: %.0f MB)\n",
                double(both.peakKb) / 1024, both.peakKb <= 400 * 1024 ? "ok" : "MISSED",
                double(one.peakKb) / 1024);

    const QString small = ensureSmallFiles();
    const ChildResult skip = runChild(
        {QStringLiteral("--import"), small, QString::number(cores), QStringLiteral("twice")});
    // The baseline uses the same files and thread count as the import it is subtracted from.
    const double reading = readAndHash(FolderScan::files(small, false), cores);
    // Example: 3.0 s in all and 2.2 s of reading give 0.8 s * 1000 / 1000 files = 0.8 ms a file.
    const double perFileMs = (skip.seconds - reading) * 1000.0 / kSmallFiles;
    std::printf("passing over %d stored files: %.1f ms in all, reading and hashing %.1f ms; "
                "%.3f ms a file beyond reading (goal <= 1 ms) %s\n",
                kSmallFiles, skip.seconds * 1000, reading * 1000, perFileMs,
                perFileMs <= 1.0 ? "ok" : "MISSED");
    return 0;
}
