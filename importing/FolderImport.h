#pragma once

#include "importing/ImportReport.h"
#include "importing/ImportValues.h"
#include "importing/PreparedPhoto.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CatalogueWriter;
class Database;

// The import of many files at once, in the order of their shooting dates:
// worker threads (one per core) read, hash, decode and reduce the files,
// never more than a few ahead of the writer; the thread that owns the
// connection (the one that calls start) writes each photo as its turn comes,
// from its event loop, so a window stays responsive. stop() ends the run
// after the photo in hand; what is written stays.
class FolderImport : public QObject
{
    Q_OBJECT

public:
    struct Step
    {
        int done = 0;
        int total = 0;
        QString path;         // the file just written
        QImage thumbnail;     // its picture, small; null for a file not imported
        int secondsLeft = -1; // -1 until it can be told
    };

    FolderImport(Database& database, ImportValues values, QObject* parent = nullptr);
    ~FolderImport() override;

    // The number of worker threads (default: one per core); before start().
    void setThreadCount(int count) { m_threadCount = std::max(1, count); }
    int threadCount() const { return m_threadCount; }

    // Begins with these files; returns at once. Throws a database error when
    // the catalogue cannot be read.
    void start(const QStringList& files);
    void stop();
    bool isRunning() const { return m_running; }
    bool wasStopped() const { return m_stopped; }
    // A failure of the writer that ended the run early, or empty.
    QString failure() const { return m_failure; }
    const ImportReport& report() const { return m_report; }
    // Whether the catalogue keeps file hashes (else files are not checked for copies).
    bool checksCopies() const;

signals:
    void progressed(const FolderImport::Step& step);
    void finished();

private:
    void scanWorker();
    void prepareWorker();
    void scanned();
    void prepared();
    void finish();
    void joinWorkers();

    Database& m_database;
    ImportValues m_values;
    std::unique_ptr<CatalogueWriter> m_writer;
    KnownFiles m_known; // read by the workers while they run
    int m_threadCount;
    bool m_running = false;
    bool m_stopped = false;
    bool m_writing = false;
    QString m_failure;
    ImportReport m_report;
    QElapsedTimer m_clock;

    // Shared with the workers.
    QStringList m_files;
    std::vector<QDateTime> m_dates;
    std::atomic<int> m_next{0};
    std::atomic<int> m_scanLeft{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_turn;
    int m_written = 0;                    // under m_mutex
    std::map<int, PreparedPhoto> m_ready; // under m_mutex
    std::vector<std::thread> m_workers;
};
