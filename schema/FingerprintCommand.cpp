/*
 * Opens the catalogue only at the fingerprint version or above, then lets FingerprintBatch work
 * through it. The batch's progress callbacks are throttled into lines on the standard error, and a
 * summary goes to the standard output. Any exception becomes a message and exit status 1.
 */
#include "schema/FingerprintCommand.h"

#include "catalogue/CatalogueVersion.h"
#include "catalogue/FingerprintBatch.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "schema/CatalogueAtVersion.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <cstdio>
#include <unistd.h>

namespace FingerprintCommand {

int run(const CatalogueLogin& login)
{
    try {
        Database db;
        if (!openAtLeast(db, login, CatalogueVersion::kPictureFingerprints, "fingerprints"))
            return 1;
        const bool terminal = ::isatty(STDERR_FILENO) != 0;
        QElapsedTimer clock;
        clock.start();
        // Set far in the past so the first report always shows.
        qint64 lastShown = -1000000;
        FingerprintBatch batch(db);
        const int done = batch.runAll([&](int count, int total) {
            const qint64 now = clock.elapsed();
            // A terminal is redrawn at most every 200 ms and a log gets a line every 10 s. The
            // last report, where count equals total, always shows. 250 of 1000 prints 25%, and a
            // total of 0 prints 100%.
            if (count < total && now - lastShown < (terminal ? 200 : 10000))
                return;
            lastShown = now;
            std::fprintf(stderr, "%sfingerprints: %d / %d (%d%%)%s", terminal ? "\r" : "", count,
                         total, total > 0 ? count * 100 / total : 100, terminal ? "   " : "\n");
            std::fflush(stderr);
        });
        if (terminal)
            std::fputc('\n', stderr);
        const double seconds = double(clock.elapsed()) / 1000.0;
        // The rate is 0 when no time was measured.
        std::printf("Made the fingerprints of %d photos in %.1f s (%.0f per second, %d threads)\n",
                    done, seconds, seconds > 0 ? done / seconds : 0.0,
                    QThreadPool::globalInstance()->maxThreadCount());
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "luxnote-catalogue: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace FingerprintCommand
