#pragma once

#include "catalogue/FingerprintBatch.h"

#include <QFutureWatcher>
#include <QObject>
#include <memory>

class Database;
class Transaction;

// Makes, in the background, the fingerprints of the photos that lack one
// (added by another copy of the program, by plain SQL, or before the
// catalogue kept them): the pictures are read and decoded on worker threads,
// a chunk at a time; the UI thread only takes the chunk and writes its
// fingerprints, each chunk in a transaction of its own.
class FingerprintFiller : public QObject
{
    Q_OBJECT

public:
    explicit FingerprintFiller(Database& database, QObject* parent = nullptr);
    ~FingerprintFiller() override;

    // Begins (again, from the first photo) after a connection to a catalogue
    // that keeps fingerprints.
    void start();
    // Stops after the chunk in hand, whose work is dropped.
    void stop();
    bool isRunning() const { return m_running; }

    // The pause after a chunk that met another writer.
    static constexpr int kRetryMs = 2000;

signals:
    // No photo is left without its fingerprint (but those whose picture is
    // no readable JPEG).
    void finished();

private:
    void nextChunk();
    void chunkDone();
    void endChunk();

    Database& m_database;
    std::unique_ptr<FingerprintBatch> m_batch;
    std::unique_ptr<Transaction> m_transaction;
    QFutureWatcher<std::vector<FingerprintBatch::Made>> m_watcher;
    bool m_running = false;
};
