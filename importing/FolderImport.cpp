/*
 * Runs an import in two worker phases tied to the owning thread's event loop. Scan workers claim
 * files through the atomic m_next and read each sort date; the last one queues scanned. scanned
 * joins them, sorts the files by date and then path, and starts the prepare workers. These prepare
 * photos no more than aheadOf positions past m_written and park them in m_ready under m_mutex.
 * prepared writes them in index order, and finish ends the run once.
 */
#include "importing/FolderImport.h"

#include "data/Database.h"
#include "importing/CatalogueWriter.h"

#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <numeric>

namespace {

// How far the workers may run ahead of the writer: enough to keep both
// cores busy while a photo is written, few enough that the pictures in hand
// stay small beside a folder of any size.
int aheadOf(int workers)
{
    // With 4 workers, photo i is prepared only while i < written + 10, so at most ten photos wait
    // in m_ready.
    return 2 * workers + 2;
}

} // namespace

// The clamp keeps at least one worker whatever count is reported.
FolderImport::FolderImport(Database& database, ImportValues values, QObject* parent)
    : QObject(parent), m_database(database), m_values(std::move(values)),
      m_threadCount(std::max(1, QThread::idealThreadCount()))
{
}

// Joining here keeps worker threads from outliving the members they read.
FolderImport::~FolderImport()
{
    joinWorkers();
}

bool FolderImport::checksCopies() const
{
    return m_writer && m_writer->keepsFileHashes();
}

void FolderImport::joinWorkers()
{
    // Set before the notify, so waiting prepare workers wake and return, and scan loops end at
    // their next check.
    m_stop = true;
    m_turn.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
}

void FolderImport::start(const QStringList& files)
{
    // The old run's workers are joined before any shared state is reset, since they read m_files
    // and write m_dates and m_ready.
    joinWorkers();
    // Building the writer reads the catalogue and may throw, before any run state here is reset.
    m_writer = std::make_unique<CatalogueWriter>(m_database, m_values);
    m_known = m_writer->knownFiles();
    m_report = {};
    m_failure.clear();
    m_stopped = false;
    m_stop = false;
    m_running = true;
    m_files = files;
    m_written = 0;
    m_ready.clear();
    // Queued, so finished reaches its receivers after start returns.
    if (m_files.isEmpty()) {
        QMetaObject::invokeMethod(this, &FolderImport::finish, Qt::QueuedConnection);
        return;
    }
    // First the dates, from the heads of the files, to go in their order.
    m_dates.assign(std::size_t(m_files.size()), {});
    m_next = 0;
    m_scanLeft = int(m_files.size());
    for (int i = 0; i < m_threadCount; ++i)
        m_workers.emplace_back([this] { scanWorker(); });
}

void FolderImport::stop()
{
    if (!m_running)
        return;
    // m_stopped records only the caller's request; finish and writer failures set m_stop as well.
    m_stopped = true;
    m_stop = true;
    m_turn.notify_all();
    // The photo in hand is written (stop comes between two writes), the rest dropped.
    if (!m_writing)
        QMetaObject::invokeMethod(this, &FolderImport::finish, Qt::QueuedConnection);
}

void FolderImport::scanWorker()
{
    // Each index is claimed by exactly one worker. A stopped scan leaves m_scanLeft above zero, so
    // scanned is never queued.
    for (int i = m_next++; i < m_files.size() && !m_stop; i = m_next++) {
        m_dates[std::size_t(i)] = PreparedPhoto::sortDate(m_files.at(i));
        if (--m_scanLeft == 0)
            QMetaObject::invokeMethod(this, &FolderImport::scanned, Qt::QueuedConnection);
    }
}

void FolderImport::scanned()
{
    if (!m_running || m_stop)
        return;
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    std::vector<int> order(std::size_t(m_files.size()));
    std::iota(order.begin(), order.end(), 0);
    // Equal dates are ordered by path, so the order is the same on every run.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const QDateTime& da = m_dates[std::size_t(a)];
        const QDateTime& db = m_dates[std::size_t(b)];
        if (da != db)
            return da < db;
        return m_files.at(a) < m_files.at(b);
    });
    QStringList sorted;
    sorted.reserve(m_files.size());
    for (int i : order)
        sorted << m_files.at(i);
    m_files = sorted;
    // Reset only after the scan workers are joined, because the prepare phase reuses the counter.
    m_next = 0;
    m_clock.start();
    for (int i = 0; i < m_threadCount; ++i)
        m_workers.emplace_back([this] { prepareWorker(); });
}

void FolderImport::prepareWorker()
{
    const int ahead = aheadOf(m_threadCount);
    for (int i = m_next++; i < m_files.size(); i = m_next++) {
        {
            std::unique_lock lock(m_mutex);
            // prepared notifies after each write, and stop and finish notify so that waiters are
            // released.
            m_turn.wait(lock, [&] { return m_stop || i < m_written + ahead; });
        }
        if (m_stop)
            return;
        // Prepared outside the lock, so workers decode in parallel; m_known is only read here.
        PreparedPhoto photo = PreparedPhoto::make(m_files.at(i), m_values, m_known);
        {
            const std::lock_guard lock(m_mutex);
            m_ready.emplace(i, std::move(photo));
        }
        QMetaObject::invokeMethod(this, &FolderImport::prepared, Qt::QueuedConnection);
    }
}

void FolderImport::prepared()
{
    // m_writing stops a nested call from writing out of turn. The loop drains each consecutive
    // ready photo.
    if (!m_running || m_writing)
        return;
    m_writing = true;
    const auto done = qScopeGuard([this] { m_writing = false; });
    for (;;) {
        if (m_stop) {
            finish();
            return;
        }
        PreparedPhoto photo;
        {
            const std::lock_guard lock(m_mutex);
            const auto it = m_ready.find(m_written);
            if (it == m_ready.end())
                return;
            photo = std::move(it->second);
            m_ready.erase(it);
        }
        try {
            m_report.add(m_writer->write(photo));
        } catch (const std::exception& e) {
            // A writer exception ends the run; the failed photo is not counted in m_written.
            m_failure = QString::fromUtf8(e.what());
            m_stop = true;
            finish();
            return;
        }
        int written = 0;
        {
            const std::lock_guard lock(m_mutex);
            written = ++m_written;
        }
        m_turn.notify_all();
        const int total = int(m_files.size());
        const qint64 elapsed = m_clock.elapsed();
        const auto& row = m_report.rows().constLast();
        const bool imported = row.outcome == ImportReport::Outcome::Imported ||
                              row.outcome == ImportReport::Outcome::Similar;
        // Per-photo average times photos left: 20 of 100 written in 40000 ms gives 40000 * 80 / 20
        // / 1000 = 160 seconds.
        emit progressed({written, total, photo.path, imported ? photo.thumbnail : QImage(),
                         int(elapsed * (total - written) / written / 1000)});
        if (written == total) {
            finish();
            return;
        }
    }
}

void FolderImport::finish()
{
    // finish has four callers: completion, stop, failure and the empty list. finished is emitted
    // only once, and the threads are joined later, by start or the destructor.
    if (!m_running)
        return;
    m_running = false;
    m_stop = true;
    m_turn.notify_all();
    emit finished();
}
