/*
 * Works through the photos without fingerprints one chunk at a time. take() reads up to kChunk
 * pending photos after m_after and moves m_after on, compute() makes their fingerprints on the
 * global thread pool, and store() writes those that were made. runAll() drives these three steps
 * in a fresh read-committed transaction per chunk and commits each one, so a stop between chunks
 * loses no stored work.
 */
#include "catalogue/FingerprintBatch.h"

#include "data/DatabaseError.h"
#include "data/Transaction.h"

#include <QtConcurrent/QtConcurrentMap>

namespace {

const QStringList kReadCommitted{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                 QStringLiteral("nowait")};

} // namespace

std::vector<FingerprintBatch::Made>
FingerprintBatch::compute(const std::vector<PictureFingerprints::Pending>& chunk)
{
    // blockingMapped waits for the whole chunk and keeps its order. A read error yields a Made
    // without a fingerprint instead of failing the chunk.
    return QtConcurrent::blockingMapped<std::vector<Made>>(
        chunk, [](const PictureFingerprints::Pending& p) {
            try {
                return Made{p.id, PictureFingerprints::of(p.picture.read())};
            } catch (const DatabaseError& e) {
                // Left without one this time; a lost connection shows in store().
                qWarning("A picture could not be read for its fingerprint: %s", e.what());
                return Made{p.id, std::nullopt};
            }
        });
}

std::vector<PictureFingerprints::Pending> FingerprintBatch::take(Transaction& transaction)
{
    auto chunk = PictureFingerprints::pending(m_database, transaction, m_after, kChunk);
    // m_after passes pictures that got no fingerprint too, so an unreadable picture is not taken
    // again in the same run.
    if (!chunk.empty())
        m_after = chunk.back().id;
    return chunk;
}

int FingerprintBatch::store(Transaction& transaction, const std::vector<Made>& made)
{
    int stored = 0;
    for (const Made& m : made)
        if (m.fingerprint &&
            PictureFingerprints::store(m_database, transaction, m.id, *m.fingerprint))
            ++stored;
    return stored;
}

int FingerprintBatch::runAll(const Progress& progress, const std::atomic<bool>* stop)
{
    int total = 0;
    {
        Transaction count(m_database);
        count.setParams(kReadCommitted);
        // The total is counted once before the loop. Photos added meanwhile can push done past it,
        // so progress is clamped: total 100 and done 128 report (100, 128).
        total = PictureFingerprints::pendingCount(m_database, count);
        count.commit();
    }
    int done = 0;
    if (progress)
        progress(done, total);
    while (!stop || !stop->load()) {
        Transaction tr(m_database);
        tr.setParams(kReadCommitted);
        const auto chunk = take(tr);
        if (chunk.empty()) {
            tr.commit();
            break;
        }
        store(tr, compute(chunk));
        tr.commit();
        done += int(chunk.size());
        if (progress)
            progress(std::min(done, total), std::max(total, done));
    }
    return done;
}
