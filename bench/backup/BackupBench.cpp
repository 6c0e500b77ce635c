// A club's administrator backs up while members post. On a catalogue of
// 20,000 photos of about 30 KB on the private server: the backup's write and
// its read-back (a restore into a scratch database) in MB/s, a restore into
// a new database in MB/s, and the median time of a member's post (one photo,
// one commit, then a pause of 5 ms) while the backup runs against the same
// without it; goal: at most 2x.

#include "backup/CatalogueBackup.h"
#include "backup/CatalogueRestore.h"
#include "bench/support/LargeCatalogue.h"
#include "bench/support/PrivateServer.h"
#include "data/ClientShutdown.h"
#include "data/Database.h"
#include "data/SqlStatement.h"
#include "data/Transaction.h"
#include "imaging/JpegEncoder.h"
#include "schema/CatalogueUpgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Size of the catalogue; ensureCatalogue also uses it as the highest number kept from the built
// catalogue and as the sequence's restart value.
constexpr int kRecords = 20000;
// Number of distinct pictures; records and posts reuse them by number modulo 32, so record 40 gets
// picture 8.
constexpr int kVariants = 32;
// Number of posting threads, each with its own connection.
constexpr int kPosters = 2;
// Highest allowed ratio of the median post during the backup to the median post without it.
constexpr double kGoalRatio = 2.0;
// Sleep after each post, outside the timed part.
constexpr auto kPause = std::chrono::milliseconds(5);

// A JPEG of about 30 KB: smooth light with grain, as a photograph reduced
// for the catalogue.
QByteArray picture(int seed)
{
    // Three bytes are written per pixel in row order below, so the loops fill exactly 480 × 360 ×
    // 3 bytes.
    Bitmap24 bitmap(480, 360);
    // The seed is multiplied and offset before seeding, so neighbouring seeds give unrelated
    // grain, and the same seed gives the same picture every run.
    QRandomGenerator random(quint32(seed) * 2654435761u + 7);
    uint8_t* p = bitmap.bits();
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 480; ++x) {
            // The grain is 0 to 23 and is added to all three channels of a pixel; the & 0xFF wraps
            // a channel around rather than clamping it.
            const int grain = int(random.bounded(24));
            *p++ = uint8_t((x / 3 + seed * 11 + grain) & 0xFF);
            *p++ = uint8_t((y / 2 + seed * 5 + grain) & 0xFF);
            *p++ = uint8_t(((x + y) / 5 + grain) & 0xFF);
        }
    // Quality 72 is passed to the encoder.
    return JpegEncoder::encode(bitmap, 72);
}

double mbPerSecond(qint64 bytes, double seconds)
{
    // Bytes are converted to MiB per second, and a zero time yields 0 instead of a division by
    // zero; for example 62,914,560 bytes in 3 s gives 20.0.
    return seconds > 0 ? double(bytes) / (1024.0 * 1024.0) / seconds : 0;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value, index 2 of 4. The vector is taken by
    // value, so the caller's order is left as it was.
    return values[values.size() / 2];
}

// Members posting one photo a transaction on connections of their own; each
// post's time (from the number's fetch to the commit's return) is kept.
class Posters
{
public:
    Posters(const QString& catalogue, const QStringList& params,
            const std::vector<QByteArray>& pictures)
    {
        // Each thread copies catalogue, params and its own index i, but takes pictures by
        // reference, so the caller's vector must outlive this object. The threads start posting at
        // once.
        for (int i = 0; i < kPosters; ++i)
            m_threads.emplace_back([=, this, &pictures] { post(catalogue, params, pictures, i); });
    }
    // Joining in the destructor means an exception leaving main's scope doesn't destroy joinable
    // threads, which would end the program.
    ~Posters() { stop(); }
    void stop()
    {
        // Threads test the flag only between posts, so stop() returns after each thread's current
        // post and its pause.
        m_stop = true;
        for (std::thread& t : m_threads)
            if (t.joinable())
                t.join();
    }
    std::vector<double> millis() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The vector is copied under the lock, so the caller can read it while the threads keep
        // appending.
        return m_millis;
    }
    QString failure() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_failure;
    }

private:
    void post(const QString& catalogue, const QStringList& params,
              const std::vector<QByteArray>& pictures, int poster)
    {
        try {
            Database db;
            db.setDatabaseName(catalogue);
            db.setParams(params);
            db.open();
            QElapsedTimer clock;
            // n counts this thread's posts; it chooses the picture and makes the title unique
            // together with the poster's index.
            for (int n = 0; !m_stop; ++n) {
                // The clock restarts before the transaction starts, so each time covers start,
                // prepare, execute and commit, but not the pause.
                clock.start();
                Transaction tr(db);
                tr.start();
                SqlStatement st(db, tr);
                // The key comes from the sequence inside the insert, so the two threads never pick
                // numbers themselves.
                st.setSql(QStringLiteral(
                    "insert into PHOTODIARY (TOUROKUID, SATUEIBI, TITLE, GAZOU, REGISTRANT) "
                    "values (gen_id(GEN_PHOTODIARY_ID, 1), :SHOT, :TITLE, :PICTURE, 'SYSDBA')"));
                st.setParam(QStringLiteral("SHOT"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
                st.setParam(QStringLiteral("TITLE"),
                            QStringLiteral("例会の一枚 %1-%2").arg(poster).arg(n));
                st.setParam(QStringLiteral("PICTURE"), pictures[std::size_t(n) % pictures.size()]);
                st.execute();
                st.close();
                tr.commit();
                const double ms = double(clock.nsecsElapsed()) / 1e6;
                {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_millis.push_back(ms);
                }
                // A busy club rather than a flood: the catalogue stays near
                // its size, and the backup has the same to write each run.
                std::this_thread::sleep_for(kPause);
            }
            db.close();
        } catch (const std::exception& e) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_failure = QString::fromUtf8(e.what());
        }
    }

    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<double> m_millis;
    QString m_failure;
    std::vector<std::thread> m_threads;
};

// The catalogue built once (embedded), then brought to the newest version
// through the server.
QString ensureCatalogue(const PrivateServer& server, const std::vector<QByteArray>& pictures,
                        const QStringList& params)
{
    // The records receive pictures by record number modulo the number of variants.
    const QString path = LargeCatalogue::ensure(
        QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/backup/photos20k.fdb"),
        [&pictures](int record) { return pictures[std::size_t(record) % pictures.size()]; },
        kRecords);
    const QString name = server.connectionString(path);
    Database db;
    db.setDatabaseName(name);
    db.setParams(params);
    db.open();
    // The upgrade runs before the clean-up, so it also works on a catalogue built by an older run.
    CatalogueUpgrade::run(db);
    // The posts of earlier runs go, so every run backs up the same.
    Transaction tr(db);
    tr.start();
    SqlStatement st(db, tr);
    // Rows numbered above kRecords can only be posts from earlier runs.
    st.setSql(QStringLiteral("delete from PHOTODIARY where TOUROKUID > %1").arg(kRecords));
    st.execute();
    st.close();
    // The sequence goes back to kRecords, so new posts are numbered from there again rather than
    // after the posts of earlier runs.
    st.setSql(QStringLiteral("alter sequence GEN_PHOTODIARY_ID restart with %1").arg(kRecords));
    st.execute();
    st.close();
    tr.commit();
    db.close();
    return name;
}

// Posts for `seconds` with nothing else running; the posts' times.
std::vector<double> quietPosts(const QString& name, const QStringList& params,
                               const std::vector<QByteArray>& pictures, int seconds)
{
    Posters posters(name, params, pictures);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    posters.stop();
    // Checked only after stop(), when no thread can still write the message.
    if (!posters.failure().isEmpty())
        throw std::runtime_error(posters.failure().toStdString());
    return posters.millis();
}

} // namespace

int main(int argc, char** argv)
{
    const ClientShutdown shutdown;
    QCoreApplication app(argc, argv);
    try {
        std::vector<QByteArray> pictures;
        qint64 pictureBytes = 0;
        // Pictures are made once and shared by the build and every poster; their sizes are summed
        // for the average printed below.
        for (int i = 0; i < kVariants; ++i) {
            pictures.push_back(picture(i));
            pictureBytes += pictures.back().size();
        }
        std::printf("pictures: %d variants, %.1f KB on average\n", kVariants,
                    double(pictureBytes) / kVariants / 1024.0);

        const PrivateServer server(QStringLiteral(LUXNOTE_SOURCE_DIR "/scripts/test-server"),
                                   QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/backup-server"));
        // These parameters are given to every connection the bench opens, posters included.
        const QStringList params{QStringLiteral("lc_ctype=UNICODE_FSS"),
                                 QStringLiteral("user_name=SYSDBA"),
                                 QStringLiteral("password=") + server.sysdbaPassword()};
        const QString name = ensureCatalogue(server, pictures, params);
        const CatalogueLogin login{name, QStringLiteral("SYSDBA"), server.sysdbaPassword()};
        // Backup files are written here and removed with the folder when main returns.
        QTemporaryDir folder(QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/backup-files-XXXXXX"));

        // A first backup alone: the figures of a quiet server.
        const CatalogueBackup::Result alone = CatalogueBackup::run(login, folder.path());
        std::printf("backup of %d records, %.1f MB:\n", kRecords,
                    double(alone.bytes) / (1024.0 * 1024.0));
        std::printf("  write      %.1f s  %.1f MB/s\n", alone.writeSeconds,
                    mbPerSecond(alone.bytes, alone.writeSeconds));
        std::printf("  read back  %.1f s  %.1f MB/s (restore into a scratch database)\n",
                    alone.verifySeconds, mbPerSecond(alone.bytes, alone.verifySeconds));

        const QString restoredPath = QStringLiteral(LUXNOTE_BENCH_DATA_DIR "/backup/restored.fdb");
        // The file is removed first so the restore creates a new database: replace is false, so an
        // existing target would be refused.
        QFile::remove(restoredPath);
        const CatalogueRestore::Result restored = CatalogueRestore::run(
            login.on(server.connectionString(restoredPath)), alone.file, false);
        std::printf("  restore    %.1f s  %.1f MB/s (the digest checked first; the check "
                    "after it not counted): %s\n",
                    restored.seconds, mbPerSecond(restored.bytes, restored.seconds),
                    restored.check.ok() ? "check passed" : "CHECK FOUND FAULTS");
        // The restored copy is dropped so the next run starts again without it.
        Database::drop(login.on(server.connectionString(restoredPath)).database, params);

        // Eight seconds of posting with no backup give the baseline median, measured on the same
        // catalogue just before the busy run.
        const std::vector<double> quiet = quietPosts(name, params, pictures, 8);

        Posters posters(name, params, pictures);
        // One second of posting before the backup lets the threads settle. before marks how many
        // posts had finished when the backup started.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::size_t before = posters.millis().size();
        const CatalogueBackup::Result busy = CatalogueBackup::run(login, folder.path());
        const std::vector<double> all = posters.millis();
        posters.stop();
        if (!posters.failure().isEmpty())
            throw std::runtime_error(posters.failure().toStdString());
        // Only posts that finished between the backup's start and its return are kept; some of
        // them began before it.
        const std::vector<double> during(all.begin() + std::ptrdiff_t(before), all.end());

        std::printf("backup while %d members post (%.1f MB): write %.1f MB/s, read back %.1f "
                    "MB/s\n",
                    kPosters, double(busy.bytes) / (1024.0 * 1024.0),
                    mbPerSecond(busy.bytes, busy.writeSeconds),
                    mbPerSecond(busy.bytes, busy.verifySeconds));
        // For example, 6 ms quiet and 11 ms during gives 1.83, which meets the goal.
        const double ratio = median(during) / median(quiet);
        std::printf("median post: %.1f ms without a backup (%zu posts), %.1f ms during it "
                    "(%zu posts): ratio %.2f (goal <= %.1f) %s\n",
                    median(quiet), quiet.size(), median(during), during.size(), ratio, kGoalRatio,
                    ratio <= kGoalRatio ? "met" : "MISSED");
        // 0 when the goal is met, 1 when it is missed, 2 on any exception.
        return ratio <= kGoalRatio ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "backup_bench: %s\n", e.what());
        return 2;
    }
}
