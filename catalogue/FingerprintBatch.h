#pragma once

#include "catalogue/PictureFingerprints.h"

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class Database;

// Makes the fingerprints of the photos that lack one, a chunk at a time:
// the chunk's pictures are read and decoded on the worker threads (one per
// core), and the fingerprints are written from the thread that owns the
// connection, each chunk committed as it is done, so a run stopped anywhere
// is taken up again by the next. A picture that is no readable JPEG is passed
// over.
class FingerprintBatch
{
public:
    static constexpr int kChunk = 32;

    explicit FingerprintBatch(Database& database) : m_database(database) {}

    struct Made
    {
        int id = 0;
        std::optional<PictureFingerprints::Fingerprint> fingerprint;
    };
    // The chunk's fingerprints, computed in parallel; any thread. A picture
    // that cannot be read (or decoded) gets none.
    static std::vector<Made> compute(const std::vector<PictureFingerprints::Pending>& chunk);

    // The next chunk, in `transaction` (empty once none is left).
    std::vector<PictureFingerprints::Pending> take(Transaction& transaction);
    // Writes what compute() made, in `transaction`; returns how many were stored.
    int store(Transaction& transaction, const std::vector<Made>& made);

    using Progress = std::function<void(int done, int total)>;
    // The whole run on the calling thread: returns the number of photos
    // looked at. `stop` is checked between chunks.
    int runAll(const Progress& progress = {}, const std::atomic<bool>* stop = nullptr);

private:
    Database& m_database;
    int m_after = 0; // the last photo number taken
};
