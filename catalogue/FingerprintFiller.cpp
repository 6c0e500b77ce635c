/*
 * Drives FingerprintBatch from the event loop. nextChunk() opens a transaction, takes a chunk and
 * hands compute() to a worker thread. The watcher's finished signal calls chunkDone() on this
 * object's thread, which stores, commits and schedules the next chunk with a zero timer.
 * m_transaction holds one chunk's transaction between those two calls. A conflict or constraint
 * error starts again from the first photo after kRetryMs, and any other error ends the run.
 */
#include "catalogue/FingerprintFiller.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Transaction.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

FingerprintFiller::FingerprintFiller(Database& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &FingerprintFiller::chunkDone);
    // The chunk's transaction cannot outlive its connection.
    connect(&m_database, &Database::aboutToClose, this, &FingerprintFiller::stop);
}

FingerprintFiller::~FingerprintFiller()
{
    stop();
}

void FingerprintFiller::start()
{
    // A second start() while running is ignored, so only one chain of chunks runs at a time.
    if (m_running)
        return;
    m_running = true;
    m_batch = std::make_unique<FingerprintBatch>(m_database);
    // Deferred by a zero timer, so start() returns before the first query.
    QTimer::singleShot(0, this, &FingerprintFiller::nextChunk);
}

void FingerprintFiller::stop()
{
    m_running = false;
    // The readers hold their own references; the decoding is short.
    m_watcher.waitForFinished();
    endChunk();
}

void FingerprintFiller::endChunk()
{
    if (!m_transaction)
        return;
    try {
        // Rolls back only while the transaction is still open. A failure is only logged, because
        // this runs from stop() and from the destructor.
        if (m_transaction->inTransaction())
            m_transaction->rollback();
    } catch (const DatabaseError& e) {
        qWarning("Ending the fingerprint chunk failed: %s", e.what());
    }
    m_transaction.reset();
}

void FingerprintFiller::nextChunk()
{
    if (!m_running || !m_database.isConnected())
        return;
    try {
        m_transaction = std::make_unique<Transaction>(m_database);
        m_transaction->setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                  QStringLiteral("nowait")});
        auto chunk = m_batch->take(*m_transaction);
        // An empty chunk means nothing is left to do: the transaction is ended and finished() is
        // emitted.
        if (chunk.empty()) {
            endChunk();
            m_running = false;
            emit finished();
            return;
        }
        m_watcher.setFuture(QtConcurrent::run(
            [chunk = std::move(chunk)] { return FingerprintBatch::compute(chunk); }));
    } catch (const DatabaseError& e) {
        // A lost connection or a refused right: the photos stay without
        // fingerprints until the next connection.
        qWarning("Making fingerprints stopped: %s", e.what());
        endChunk();
        m_running = false;
    }
}

void FingerprintFiller::chunkDone()
{
    if (!m_running || !m_transaction)
        return;
    try {
        m_batch->store(*m_transaction, m_watcher.result());
        m_transaction->commit();
        m_transaction.reset();
    } catch (const DatabaseError& e) {
        endChunk();
        if (e.category() == DatabaseError::Category::Conflict ||
            e.category() == DatabaseError::Category::Constraint) {
            // Another writer has one of these rows in hand: from the first
            // photo again, a moment later.
            m_batch = std::make_unique<FingerprintBatch>(m_database);
            QTimer::singleShot(kRetryMs, this, &FingerprintFiller::nextChunk);
            return;
        }
        qWarning("Making fingerprints stopped: %s", e.what());
        m_running = false;
        return;
    }
    QTimer::singleShot(0, this, &FingerprintFiller::nextChunk);
}
